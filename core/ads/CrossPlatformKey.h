#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Core::Ads {

/// A per-platform pair of values kept in a settings asset: one for the Android build, one for every
/// other platform. Serialized as {"m_androidKey": "...", "m_iosKey": "..."}.
class CrossPlatformKey {
public:
    /// An empty pair, for settings assets that author the values.
    CrossPlatformKey() = default;
    /// The pair of `android` and `ios` values.
    CrossPlatformKey(std::string android, std::string ios);

    /// The Android value when the application runs on Android, the iOS value on every other platform
    /// (iOS, the editor, desktop). An empty value is returned as it is, never replaced by the other.
    const std::string& GetKey() const;

    /// Consistency check of this pair against values the caller holds; reports and changes nothing.
    void Check(const std::string& android, const std::string& ios) const;
    /// Consistency check of one configured value against another under `name`; reports and changes nothing.
    static void CheckKey(const std::string& configKey, const std::string& checkWithKey, const std::string& name);

    /// Declares the serialized fields.
    static void Reflect(Engine::TypeBuilder<CrossPlatformKey>& t)
    {
        t.Field("m_androidKey", &CrossPlatformKey::m_androidKey).Field("m_iosKey", &CrossPlatformKey::m_iosKey);
    }

private:
    std::string m_androidKey;
    std::string m_iosKey;
};

}  // namespace Orvik::Core::Ads
