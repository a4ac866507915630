#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/IAppsFlyerBackend.h"

namespace Orvik::Sdk {

/// A silent AppsFlyer backend for tests: records the calls by name and keeps the last arguments of
/// `InitSdk` in memory (never logged, never stored) so that tests can check what was passed.
class AppsFlyerTestBackend final : public IAppsFlyerBackend {
public:
    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, const Engine::Object* callbackObject) override;
    void StartSdk() override;
    std::string GetSdkVersion() override;

    /// Call names in order: "setIsDebug(true)", "setIsDebug(false)", "initSDK", "startSDK", "getSdkVersion".
    const std::vector<std::string>& Calls() const { return m_calls; }
    /// Arguments of the last InitSdk call.
    const std::string& DevKey() const { return m_devKey; }
    const std::string& AppId() const { return m_appId; }
    /// Instance id of the last callback object, 0 for none.
    std::uint64_t CallbackObjectId() const { return m_callbackObjectId; }
    /// The version text to answer with.
    void SetVersion(std::string version) { m_version = std::move(version); }

private:
    std::vector<std::string> m_calls;
    std::string m_devKey;
    std::string m_appId;
    std::uint64_t m_callbackObjectId = 0;
    std::string m_version = "test";
};

}  // namespace Orvik::Sdk
