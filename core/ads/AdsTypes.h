#pragma once

namespace Orvik::Core::Ads {

/// Registers the ad settings types that content files name: "AbstractAdConfig" (as a base),
/// "OrvikAdsSimulationConfig" and "SkAdNetworkIdentifiers". Call before loading those assets.
void RegisterAdsTypes();

}  // namespace Orvik::Core::Ads
