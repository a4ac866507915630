#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/IFacebookBackend.h"

namespace Orvik::Sdk {

/// A silent, scriptable Facebook backend for tests. It records the calls by name and answers as set:
/// already initialised or not, initialisation succeeding or failing, completing inside `Init` or only
/// when `CompleteInit()` is called; `HideGame()` and `ShowGame()` play the SDK covering the game.
class FacebookTestBackend final : public IFacebookBackend {
public:
    bool IsInitialized() override;
    void Init(InitDelegate onInitComplete, HideDelegate onHideGame, std::optional<std::string> authResponse) override;
    void ActivateApp() override;
    std::string BuildVersion() override;

    /// Call names in order: "IsInitialized", "Init", "ActivateApp", "BuildVersion".
    const std::vector<std::string>& Calls() const { return m_calls; }
    /// Whether the last Init passed an authorisation response.
    bool HadAuthResponse() const { return m_hadAuthResponse; }

    /// Makes the SDK report itself initialised (by another module) before anyone asks it to.
    void SetInitialized(bool initialized) { m_initialized = initialized; }
    /// Whether initialisation succeeds; true by default.
    void SetInitSucceeds(bool succeeds) { m_initSucceeds = succeeds; }
    /// Whether Init completes inside the call (the default) or waits for CompleteInit().
    void SetCompletesAtOnce(bool atOnce) { m_completesAtOnce = atOnce; }
    /// Ends a pending initialisation as set by SetInitSucceeds and calls the completion callback.
    /// False when no initialisation is pending.
    bool CompleteInit();
    /// The SDK's interface covers the game: the hide callback receives false. False without a callback.
    bool HideGame() { return Hide(false); }
    /// The SDK's interface goes away: the hide callback receives true. False without a callback.
    bool ShowGame() { return Hide(true); }

private:
    bool Hide(bool isGameShown);

    std::vector<std::string> m_calls;
    InitDelegate m_onInitComplete;
    HideDelegate m_onHideGame;
    bool m_initialized = false;
    bool m_initSucceeds = true;
    bool m_completesAtOnce = true;
    bool m_pending = false;
    bool m_hadAuthResponse = false;
};

}  // namespace Orvik::Sdk
