#pragma once

#include <string>

namespace Engine {
class Object;
}

namespace Orvik::Sdk {

/// What stands behind AppsFlyerSdk: the vendor SDK on a device, a recording stand-in elsewhere.
/// Main thread only. Implementations never log or keep the developer key in the clear.
class IAppsFlyerBackend {
public:
    virtual ~IAppsFlyerBackend() = default;
    /// Switches the SDK's debug logging on or off.
    virtual void SetIsDebug(bool isDebug) = 0;
    /// Initialises the SDK with the developer key (a secret), the application id and the object that
    /// receives the SDK's callbacks (may be null; valid only during the call).
    virtual void InitSdk(const std::string& devKey, const std::string& appId, const Engine::Object* callbackObject) = 0;
    /// Starts the SDK, which then reports to its service on its own.
    virtual void StartSdk() = 0;
    /// The SDK's own version text.
    virtual std::string GetSdkVersion() = 0;
};

}  // namespace Orvik::Sdk
