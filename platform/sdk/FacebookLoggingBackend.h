#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/IFacebookBackend.h"

namespace Orvik::Sdk {

/// The default Facebook backend where the vendor SDK is not available: records every call, writes one
/// information line for each ("Facebook SDK: ActivateApp()") and initialises successfully at once,
/// calling the completion callback inside `Init`. It never covers the game.
class FacebookLoggingBackend final : public IFacebookBackend {
public:
    /// The build version text this stand-in reports.
    static constexpr const char* Version = "stand-in 1.0";

    bool IsInitialized() override;
    void Init(InitDelegate onInitComplete, HideDelegate onHideGame, std::optional<std::string> authResponse) override;
    void ActivateApp() override;
    std::string BuildVersion() override;

    /// The calls so far, each as the text of its log line without the "Facebook SDK: " prefix.
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    void Record(std::string call);

    std::vector<std::string> m_calls;
    bool m_initialized = false;
};

}  // namespace Orvik::Sdk
