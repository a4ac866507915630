#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/IFacebookBackend.h"

namespace Orvik::Sdk {

/// The Facebook SDK as the game calls it: query initialisation, initialise with completion and hide
/// callbacks, report an app activation, build version text. Every call goes to the current backend,
/// FacebookLoggingBackend unless another one is set. Main thread only.
class FacebookSdk {
public:
    using InitDelegate = IFacebookBackend::InitDelegate;
    using HideDelegate = IFacebookBackend::HideDelegate;

    /// True once the SDK has been initialised.
    static bool IsInitialized();
    /// Asks the SDK to initialise; see IFacebookBackend::Init.
    static void Init(InitDelegate onInitComplete, HideDelegate onHideGame,
                     std::optional<std::string> authResponse = std::nullopt);
    /// Reports an app activation.
    static void ActivateApp();
    /// The SDK's build version text.
    static std::string BuildVersion();

    /// Replaces the backend; nullptr restores a fresh default backend.
    static void SetBackend(std::shared_ptr<IFacebookBackend> backend);
    /// The current backend (created on first use).
    static IFacebookBackend& Backend();
};

}  // namespace Orvik::Sdk
