/*
 * Holds both store ids and chooses between them at the moment of the call, so the choice follows
 * whatever platform the application was told to be.
 */
#include "analytics/attribution/AppsFlyerConfig.h"

#include <utility>

#include "engine/runtime/Application.h"

namespace Orvik::Analytics::Attribution {

AppsFlyerConfig::ApplicationId::ApplicationId(std::string bundleId, std::string appstoreAppId)
    : m_bundleId(std::move(bundleId)), m_appstoreAppId(std::move(appstoreAppId))
{
}

const std::string& AppsFlyerConfig::ApplicationId::GetKey() const
{
    // The reference points into this object and must not outlive it.
    return Engine::Application::Platform() == Engine::RuntimePlatform::Android ? m_bundleId : m_appstoreAppId;
}

void AppsFlyerConfig::ApplicationId::Check(const std::string&, const std::string&) const {}

void AppsFlyerConfig::ApplicationId::CheckKey(const std::string&, const std::string&, const std::string&) {}

}  // namespace Orvik::Analytics::Attribution
