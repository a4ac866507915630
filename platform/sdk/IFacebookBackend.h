#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Orvik::Sdk {

/// What stands behind FacebookSdk: the vendor SDK on a device, a stand-in elsewhere. Main thread only;
/// callbacks are delivered on the main thread, possibly inside the call that asked for them.
class IFacebookBackend {
public:
    /// Called when initialisation has ended, successfully or not (ask IsInitialized()).
    using InitDelegate = std::function<void()>;
    /// Called when the SDK's own interface covers the game (false) or uncovers it again (true).
    using HideDelegate = std::function<void(bool isGameShown)>;

    virtual ~IFacebookBackend() = default;
    /// True once the SDK has been initialised (by anyone).
    virtual bool IsInitialized() = 0;
    /// Asks the SDK to initialise; `onInitComplete` reports the end, `onHideGame` every cover and uncover.
    virtual void Init(InitDelegate onInitComplete, HideDelegate onHideGame, std::optional<std::string> authResponse) = 0;
    /// Reports an app activation to the Facebook service.
    virtual void ActivateApp() = 0;
    /// The SDK's build version text.
    virtual std::string BuildVersion() = 0;
};

}  // namespace Orvik::Sdk
