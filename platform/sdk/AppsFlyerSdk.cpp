/*
 * Forwards static calls to one shared backend held in Slot. Backend fills an empty slot with the
 * logging backend on demand, so callers need no setup, and a null passed to SetBackend takes
 * effect at the next call.
 */
#include "platform/sdk/AppsFlyerSdk.h"

#include <utility>

#include "platform/sdk/AppsFlyerLoggingBackend.h"

namespace Orvik::Sdk {

namespace {

std::shared_ptr<IAppsFlyerBackend>& Slot()
{
    static std::shared_ptr<IAppsFlyerBackend> backend;
    return backend;
}

}  // namespace

void AppsFlyerSdk::SetIsDebug(bool isDebug) { Backend().SetIsDebug(isDebug); }

void AppsFlyerSdk::InitSdk(const std::string& devKey, const std::string& appId, const Engine::Object* callbackObject)
{
    Backend().InitSdk(devKey, appId, callbackObject);
}

void AppsFlyerSdk::StartSdk() { Backend().StartSdk(); }

std::string AppsFlyerSdk::GetSdkVersion() { return Backend().GetSdkVersion(); }

void AppsFlyerSdk::SetBackend(std::shared_ptr<IAppsFlyerBackend> backend) { Slot() = std::move(backend); }

IAppsFlyerBackend& AppsFlyerSdk::Backend()
{
    std::shared_ptr<IAppsFlyerBackend>& backend = Slot();
    if (!backend) backend = std::make_shared<AppsFlyerLoggingBackend>();
    // The reference lasts only while something owns this backend, so do not hold it across
    // SetBackend.
    return *backend;
}

}  // namespace Orvik::Sdk
