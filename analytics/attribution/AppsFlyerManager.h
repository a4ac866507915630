#pragma once

#include <memory>

#include "analytics/attribution/AppsFlyerConfig.h"
#include "core/boot/RootSingletonManager.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Attribution {

/// Starts the AppsFlyer SDK once per run. A persistent single instance (RootSingletonManager): the
/// first one created survives scene loads, later copies destroy themselves.
///
/// When it first becomes active, before its first frame: switches the SDK's debug logging on when
/// `Config->IsDebugging()`, then initialises the SDK with `Config->Key.GetKey()`, `Config->AppId.GetKey()`
/// and itself as callback object, then starts it. Nothing follows. Without a Config it logs an error and
/// starts nothing.
class AppsFlyerManager final : public Modules::Core::RootSingletonManager<AppsFlyerManager> {
public:
    /// The settings asset, set on the component's template.
    std::shared_ptr<AppsFlyerConfig> Config;

    /// Declares the serialized field "Config".
    static void Reflect(Engine::TypeBuilder<AppsFlyerManager>& t) { t.Field("Config", &AppsFlyerManager::Config); }

protected:
    void Start() override;

private:
#ifdef DEV_MARKETING
    /// Offers the SDK's version text to the tester panel (category "Analytics", entry "AppsFlyer").
    void InitDebugVersion();
#endif
};

}  // namespace Orvik::Analytics::Attribution
