#pragma once

namespace Orvik::Analytics::Attribution {

/// Registers the content types of the AppsFlyer start-up: AppsFlyerConfig, AppsFlyerManager,
/// AppsflyerInstaller. Call before loading content that names them (the loader settings do).
void RegisterAttributionTypes();

}  // namespace Orvik::Analytics::Attribution
