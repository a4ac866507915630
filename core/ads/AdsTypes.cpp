/*
 * Ties each ad settings class to the string under which the type registry knows it, so changing a
 * string here breaks content that names it.
 */
#include "core/ads/AdsTypes.h"

#include "core/ads/AbstractAdConfig.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "core/ads/SkAdNetworkIdentifiers.h"
#include "engine/reflect/TypeRegistry.h"

namespace Orvik::Core::Ads {

void RegisterAdsTypes()
{
    Engine::RegisterType<AbstractAdConfig>("AbstractAdConfig");
    Engine::RegisterType<Modules::Core::OrvikAdsSimulationConfig>("OrvikAdsSimulationConfig");
    Engine::RegisterType<SkAdNetworkIdentifiers>("SkAdNetworkIdentifiers");
}

}  // namespace Orvik::Core::Ads
