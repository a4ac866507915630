/*
 * Holds an Android and an iOS value and chooses between them on each call, by the platform the
 * application reports.
 */
#include "core/ads/CrossPlatformKey.h"

#include "engine/runtime/Application.h"

namespace Orvik::Core::Ads {

CrossPlatformKey::CrossPlatformKey(std::string android, std::string ios)
    : m_androidKey(std::move(android)), m_iosKey(std::move(ios))
{
}

const std::string& CrossPlatformKey::GetKey() const
{
    // Returns a reference to a member, so the result must not outlive this pair.
    return Engine::Application::Platform() == Engine::RuntimePlatform::Android ? m_androidKey : m_iosKey;
}

void CrossPlatformKey::Check(const std::string& android, const std::string& ios) const {}

void CrossPlatformKey::CheckKey(const std::string& configKey, const std::string& checkWithKey, const std::string& name) {}

}  // namespace Orvik::Core::Ads
