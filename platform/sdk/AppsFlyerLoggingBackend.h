#pragma once

#include <string>
#include <vector>

#include "platform/sdk/IAppsFlyerBackend.h"

namespace Orvik::Sdk {

/// The default AppsFlyer backend where the vendor SDK is not available: records every call and writes
/// one information line for each ("AppsFlyer SDK: startSDK()"). The developer key appears masked only.
class AppsFlyerLoggingBackend final : public IAppsFlyerBackend {
public:
    /// The version text this stand-in reports.
    static constexpr const char* Version = "stand-in 1.0";

    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, const Engine::Object* callbackObject) override;
    void StartSdk() override;
    std::string GetSdkVersion() override;

    /// The calls so far, each as the text of its log line without the "AppsFlyer SDK: " prefix.
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    void Record(std::string call);

    std::vector<std::string> m_calls;
};

}  // namespace Orvik::Sdk
