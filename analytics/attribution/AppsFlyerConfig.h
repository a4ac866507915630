#pragma once

#include <string>

#include "core/ads/CrossPlatformKey.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Attribution {

/// Settings of the AppsFlyer start-up (content/resources/AppsFlyerConfig.json): the developer key per
/// platform, the application id per platform and the SDK's debug switch. A new asset holds empty keys and
/// ids and has debugging off. The developer key is a secret: never log it or store it elsewhere.
class AppsFlyerConfig final : public Engine::ScriptableObject {
public:
    /// Default file name of the asset.
    static constexpr const char* DEFAULT_FILE_NAME = "AppsFlyerConfig";

    /// The application's identity as the service knows it: the package identifier on Android, the App
    /// Store id everywhere else. Serialized as {"m_bundleId": "...", "m_appstoreAppId": "..."}.
    class ApplicationId {
    public:
        /// Empty ids, for the asset to author.
        ApplicationId() = default;
        /// The pair of `bundleId` (Android) and `appstoreAppId` (every other platform).
        ApplicationId(std::string bundleId, std::string appstoreAppId);

        /// `m_bundleId` when the application runs on Android, `m_appstoreAppId` otherwise, empty or not.
        const std::string& GetKey() const;
        /// Consistency check against values the caller holds; reports and changes nothing.
        void Check(const std::string& bundleId, const std::string& appstoreAppId) const;
        /// Consistency check of one configured value against another under `name`; reports and changes nothing.
        static void CheckKey(const std::string& configKey, const std::string& checkWithKey, const std::string& name);

        /// Declares the serialized fields.
        static void Reflect(Engine::TypeBuilder<ApplicationId>& t)
        {
            t.Field("m_bundleId", &ApplicationId::m_bundleId).Field("m_appstoreAppId", &ApplicationId::m_appstoreAppId);
        }

    private:
        std::string m_bundleId;
        std::string m_appstoreAppId;
    };

    /// The developer key, one for Android and one for iOS.
    Orvik::Core::Ads::CrossPlatformKey Key;
    /// The application id, one for Android and one for iOS.
    ApplicationId AppId;

    /// Whether the SDK's debug logging is switched on at start-up.
    bool IsDebugging() const { return m_isDebugging; }
    void SetIsDebugging(bool isDebugging) { m_isDebugging = isDebugging; }

    /// Declares the serialized fields: "Key" (a secret), "AppId", "m_isDebugging".
    static void Reflect(Engine::TypeBuilder<AppsFlyerConfig>& t)
    {
        t.Field("Key", &AppsFlyerConfig::Key).Secret().Field("AppId", &AppsFlyerConfig::AppId).Field("m_isDebugging", &AppsFlyerConfig::m_isDebugging);
    }

private:
    bool m_isDebugging = false;
};

}  // namespace Orvik::Analytics::Attribution
