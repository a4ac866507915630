#include "analytics/social/FacebookManager.h"

#include "engine/core/Handle.h"
#include "engine/log/Log.h"
#include "platform/sdk/FacebookSdk.h"

namespace Orvik::Analytics::Social {

using Orvik::Sdk::FacebookSdk;

void FacebookManager::Start()
{
    TryInit();
#ifdef DEV_MARKETING
    InitDebugVersion();
#endif
}

void FacebookManager::TryInit()
{
    if (m_underInitialization) return;
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        return;
    }
    m_underInitialization = true;
    Engine::Handle<FacebookManager> self(this);
    FacebookSdk::Init(
        [self] {
            if (FacebookManager* manager = self.Get()) manager->InitCallback();
        },
        [self](bool isGameShown) {
            if (FacebookManager* manager = self.Get()) manager->OnHideGame(isGameShown);
        });
}

void FacebookManager::InitCallback()
{
    m_underInitialization = false;
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        m_isInitialized.SetValue(true);
    } else {
        Engine::Log::Warning("Failed to Initialize the Facebook SDK");
    }
}

void FacebookManager::OnHideGame(bool isGameShown) { m_isGameShown.SetValue(isGameShown); }

#ifdef DEV_MARKETING
void FacebookManager::InitDebugVersion()
{
    // The tester panel's system-information page is not part of this build yet; its entry goes here,
    // reading Orvik::Sdk::FacebookSdk::BuildVersion() each time the page is shown.
    Engine::Log::Info("FacebookManager: the tester panel entry Analytics/Facebook is not available yet");
}
#endif

}  // namespace Orvik::Analytics::Social
