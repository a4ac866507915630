/*
 * Appends a fixed name to m_calls for each SDK call and keeps the InitSdk arguments in separate
 * fields, where a later InitSdk overwrites them.
 */
#include "platform/sdk/AppsFlyerTestBackend.h"

#include "engine/base/Object.h"

namespace Orvik::Sdk {

void AppsFlyerTestBackend::SetIsDebug(bool isDebug) { m_calls.push_back(isDebug ? "setIsDebug(true)" : "setIsDebug(false)"); }

void AppsFlyerTestBackend::InitSdk(const std::string& devKey, const std::string& appId,
                                   const Engine::Object* callbackObject)
{
    m_calls.push_back("initSDK");
    m_devKey = devKey;
    m_appId = appId;
    // Keeping the id instead of the pointer lets a test compare it after the object is gone.
    m_callbackObjectId = callbackObject ? callbackObject->InstanceId() : 0;
}

void AppsFlyerTestBackend::StartSdk() { m_calls.push_back("startSDK"); }

std::string AppsFlyerTestBackend::GetSdkVersion()
{
    m_calls.push_back("getSdkVersion");
    return m_version;
}

}  // namespace Orvik::Sdk
