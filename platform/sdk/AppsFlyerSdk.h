#pragma once

#include <memory>
#include <string>

#include "platform/sdk/IAppsFlyerBackend.h"

namespace Orvik::Sdk {

/// The AppsFlyer attribution SDK as the game calls it: debug switch, initialise, start, version text.
/// Every call goes to the current backend, AppsFlyerLoggingBackend unless another one is set.
/// Main thread only.
class AppsFlyerSdk {
public:
    /// Switches the SDK's debug logging on or off.
    static void SetIsDebug(bool isDebug);
    /// Initialises the SDK; `callbackObject` receives its callbacks (the caller keeps it alive).
    static void InitSdk(const std::string& devKey, const std::string& appId, const Engine::Object* callbackObject);
    /// Starts the SDK.
    static void StartSdk();
    /// The SDK's version text.
    static std::string GetSdkVersion();

    /// Replaces the backend; nullptr restores a fresh default backend.
    static void SetBackend(std::shared_ptr<IAppsFlyerBackend> backend);
    /// The current backend (created on first use).
    static IAppsFlyerBackend& Backend();
};

}  // namespace Orvik::Sdk
