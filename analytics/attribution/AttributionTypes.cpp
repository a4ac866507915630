/*
 * Makes the AppsFlyer asset, manager and installer known to the reflection registry, with one
 * explicit call per type that content can name.
 */
#include "analytics/attribution/AttributionTypes.h"

#include "analytics/attribution/AppsFlyerConfig.h"
#include "analytics/attribution/AppsFlyerManager.h"
#include "analytics/attribution/AppsflyerInstaller.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Attribution {

void RegisterAttributionTypes()
{
    Engine::RegisterType<AppsFlyerConfig>();
    Engine::RegisterType<AppsFlyerManager>();
    Engine::RegisterType<AppsflyerInstaller>();
}

}  // namespace Orvik::Analytics::Attribution
