#pragma once

namespace Orvik::Analytics::Social {

/// Registers the content types of the Facebook start-up: FacebookManager, FacebookInstaller. Call before
/// loading content that names them (the loader settings do).
void RegisterSocialTypes();

}  // namespace Orvik::Analytics::Social
