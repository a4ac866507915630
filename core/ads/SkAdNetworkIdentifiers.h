#pragma once

#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Core::Ads {

/// Settings asset listing the ad-network identifiers an iOS build declares for SKAdNetwork
/// attribution. Authored as content/resources/SkAdNetworkIdentifiers.json; the running game never reads it.
class SkAdNetworkIdentifiers : public Engine::ScriptableObject {
public:
    /// Default file name of the asset.
    static constexpr const char* DEFAULT_FILE_NAME = "SkAdNetworkIdentifiers";

    /// The authored list itself (empty in a new asset).
    std::vector<std::string>& Identifiers() { return m_skAdNetworkIdentifiers; }
    const std::vector<std::string>& Identifiers() const { return m_skAdNetworkIdentifiers; }

    /// Declares the serialized fields.
    static void Reflect(Engine::TypeBuilder<SkAdNetworkIdentifiers>& t)
    {
        t.Field("m_skAdNetworkIdentifiers", &SkAdNetworkIdentifiers::m_skAdNetworkIdentifiers);
    }

private:
    std::vector<std::string> m_skAdNetworkIdentifiers;
};

}  // namespace Orvik::Core::Ads
