/*
 * Drives the Facebook SDK's initialisation and republishes its state as observable values. Start
 * calls TryInit, which either activates at once or sends a request whose answers come back through
 * InitCallback and OnHideGame.
 */
#include "analytics/social/FacebookManager.h"

#ifdef DEV_MARKETING
#include "platform/debug_panel/Panel.h"
#endif

#include "engine/base/Handle.h"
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
    // Set before Init, so that a callback arriving within the call can clear it; set afterwards,
    // it would then stay true and block later attempts.
    m_underInitialization = true;
    // The callbacks hold a handle instead of `this`, because they may outlive the manager.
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
    Orvik::DebugPanel::Panel::SystemInfo().Add(
        Orvik::DebugPanel::InfoEntry::Create("Facebook", [] { return Orvik::Sdk::FacebookSdk::BuildVersion(); }),
        "Analytics");
}
#endif

}  // namespace Orvik::Analytics::Social
