/*
 * Turns SDK calls into text instead of performing them. Each override formats its arguments and
 * hands the text to Record, which logs it and appends it to m_calls, so both show the same order.
 * The callback object is described during the call and its pointer is not kept.
 */
#include "platform/sdk/AppsFlyerLoggingBackend.h"

#include <utility>

#include "engine/base/Object.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "platform/sdk/SecretText.h"

namespace Orvik::Sdk {

namespace {

std::string DescribeObject(const Engine::Object* object)
{
    if (object == nullptr) return "none";
    // A component is shown by the quoted name of its game object; an object that is neither type
    // falls through to its number, as in "object 42".
    if (const auto* component = dynamic_cast<const Engine::Component*>(object)) {
        return "\"" + component->GetGameObject().Name() + "\"";
    }
    if (const auto* gameObject = dynamic_cast<const Engine::GameObject*>(object)) return "\"" + gameObject->Name() + "\"";
    return "object " + std::to_string(object->InstanceId());
}

}  // namespace

void AppsFlyerLoggingBackend::SetIsDebug(bool isDebug) { Record(std::string("setIsDebug(") + (isDebug ? "true" : "false") + ")"); }

void AppsFlyerLoggingBackend::InitSdk(const std::string& devKey, const std::string& appId,
                                      const Engine::Object* callbackObject)
{
    // The key is masked here because Record both logs and stores whatever it gets.
    Record("initSDK(devKey " + SecretText::Mask(devKey) + ", appId \"" + appId + "\", callbacks " +
           DescribeObject(callbackObject) + ")");
}

void AppsFlyerLoggingBackend::StartSdk() { Record("startSDK()"); }

std::string AppsFlyerLoggingBackend::GetSdkVersion()
{
    Record("getSdkVersion()");
    return Version;
}

void AppsFlyerLoggingBackend::Record(std::string call)
{
    // Logging comes before the move, which leaves the string's content unspecified.
    Engine::Log::Info("AppsFlyer SDK: " + call);
    m_calls.push_back(std::move(call));
}

}  // namespace Orvik::Sdk
