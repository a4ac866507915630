/*
 * Forwards static calls to one shared backend in Slot, creating the logging backend when the slot
 * is empty. Init takes its own shared reference, while the other calls go through the plain
 * reference from Backend.
 */
#include "platform/sdk/FacebookSdk.h"

#include <utility>

#include "platform/sdk/FacebookLoggingBackend.h"

namespace Orvik::Sdk {

namespace {

std::shared_ptr<IFacebookBackend>& Slot()
{
    static std::shared_ptr<IFacebookBackend> backend;
    return backend;
}

}  // namespace

bool FacebookSdk::IsInitialized() { return Backend().IsInitialized(); }

void FacebookSdk::Init(InitDelegate onInitComplete, HideDelegate onHideGame, std::optional<std::string> authResponse)
{
    // The backend may call back into code that replaces it; keep it alive for the call.
    std::shared_ptr<IFacebookBackend> backend = Slot();
    // Stores the new backend in the slot as well as in the local pointer; with the local alone it
    // would die after Init and its initialised state would be lost to the next call.
    if (!backend) backend = Slot() = std::make_shared<FacebookLoggingBackend>();
    backend->Init(std::move(onInitComplete), std::move(onHideGame), std::move(authResponse));
}

void FacebookSdk::ActivateApp() { Backend().ActivateApp(); }

std::string FacebookSdk::BuildVersion() { return Backend().BuildVersion(); }

void FacebookSdk::SetBackend(std::shared_ptr<IFacebookBackend> backend) { Slot() = std::move(backend); }

IFacebookBackend& FacebookSdk::Backend()
{
    std::shared_ptr<IFacebookBackend>& backend = Slot();
    if (!backend) backend = std::make_shared<FacebookLoggingBackend>();
    return *backend;
}

}  // namespace Orvik::Sdk
