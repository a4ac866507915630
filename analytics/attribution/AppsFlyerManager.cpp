#include "analytics/attribution/AppsFlyerManager.h"

#include "engine/log/Log.h"
#include "platform/sdk/AppsFlyerSdk.h"

namespace Orvik::Analytics::Attribution {

void AppsFlyerManager::Start()
{
    if (!Config) {
        Engine::Log::Error("AppsFlyerManager has no Config: the AppsFlyer SDK is not started");
        return;
    }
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
    // The tester panel's system-information page is not part of this build yet; its entry goes here,
    // reading Orvik::Sdk::AppsFlyerSdk::GetSdkVersion() each time the page is shown.
    Engine::Log::Info("AppsFlyerManager: the tester panel entry Analytics/AppsFlyer is not available yet");
}
#endif

}  // namespace Orvik::Analytics::Attribution
