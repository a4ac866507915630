/*
 * Turns the settings asset into SDK calls made in order from Start and, under DEV_MARKETING, adds
 * the SDK's version to the tester panel.
 */
#include "analytics/attribution/AppsFlyerManager.h"

#ifdef DEV_MARKETING
#include "platform/debug_panel/Panel.h"
#endif

#include "engine/log/Log.h"
#include "platform/sdk/AppsFlyerSdk.h"

namespace Orvik::Analytics::Attribution {

void AppsFlyerManager::Start()
{
    // Returning here skips the tester panel entry as well.
    if (!Config) {
        Engine::Log::Error("AppsFlyerManager has no Config: the AppsFlyer SDK is not started");
        return;
    }
    // Only switches debugging on; a false setting makes no call at all.
    if (Config->IsDebugging()) Orvik::Sdk::AppsFlyerSdk::SetIsDebug(true);
    Orvik::Sdk::AppsFlyerSdk::InitSdk(Config->Key.GetKey(), Config->AppId.GetKey(), this);
    Orvik::Sdk::AppsFlyerSdk::StartSdk();
#ifdef DEV_MARKETING
    InitDebugVersion();
#endif
}

#ifdef DEV_MARKETING
void AppsFlyerManager::InitDebugVersion()
{
    Orvik::DebugPanel::Panel::SystemInfo().Add(
        Orvik::DebugPanel::InfoEntry::Create("AppsFlyer", [] { return Orvik::Sdk::AppsFlyerSdk::GetSdkVersion(); }),
        "Analytics");
}
#endif

}  // namespace Orvik::Analytics::Attribution
