#pragma once

#include "core/boot/RootSingletonManager.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"

namespace Orvik::Analytics::Social {

/// Initialises the Facebook SDK once per run and reports app activations. A persistent single instance
/// (RootSingletonManager): the first one created survives scene loads, later copies destroy themselves.
///
/// When it first becomes active, before its first frame, it tries to initialise: nothing while a request
/// is pending; when the SDK is already initialised, one app activation (IsInitialized unchanged); otherwise
/// one initialise request. When that ends: an app activation and IsInitialized true, or the warning
/// "Failed to Initialize the Facebook SDK" and IsInitialized staying false. A failure is not retried.
/// IsGameShown follows the SDK's hide callback. SDK callbacks reaching a destroyed manager are ignored.
class FacebookManager final : public Modules::Core::RootSingletonManager<FacebookManager> {
public:
    /// Whether this manager has initialised the SDK; observers get the current value, then each change.
    const Orvik::Rx::IReadOnlyReactiveProperty<bool>& IsInitialized() const { return m_isInitialized; }
    /// Whether the game is shown, not covered by the SDK's interface; true at start.
    const Orvik::Rx::IReadOnlyReactiveProperty<bool>& IsGameShown() const { return m_isGameShown; }

protected:
    void Start() override;

private:
    void TryInit();
    void InitCallback();
    void OnHideGame(bool isGameShown);
#ifdef DEV_MARKETING
    /// Offers the SDK's build version text to the tester panel (category "Analytics", entry "Facebook").
    void InitDebugVersion();
#endif

    bool m_underInitialization = false;
    Orvik::Rx::ReactiveProperty<bool> m_isInitialized{false};
    Orvik::Rx::ReactiveProperty<bool> m_isGameShown{true};
};

}  // namespace Orvik::Analytics::Social
