/*
 * Answers SDK calls locally, passing a text for each to Record, which logs and stores it. Init
 * flips m_initialized, which IsInitialized then reports.
 */
#include "platform/sdk/FacebookLoggingBackend.h"

#include <utility>

#include "engine/log/Log.h"

namespace Orvik::Sdk {

bool FacebookLoggingBackend::IsInitialized()
{
    Record(std::string("IsInitialized() -> ") + (m_initialized ? "true" : "false"));
    return m_initialized;
}

void FacebookLoggingBackend::Init(InitDelegate onInitComplete, HideDelegate onHideGame,
                                  std::optional<std::string> authResponse)
{
    // Only the presence of the response is recorded, not its content.
    Record(authResponse ? "Init(with an authorisation response)" : "Init()");
    // Set before the callback runs, so a callback that asks IsInitialized gets true.
    m_initialized = true;
    if (onInitComplete) onInitComplete();
}

void FacebookLoggingBackend::ActivateApp() { Record("ActivateApp()"); }

std::string FacebookLoggingBackend::BuildVersion()
{
    Record("BuildVersion()");
    return Version;
}

void FacebookLoggingBackend::Record(std::string call)
{
    Engine::Log::Info("Facebook SDK: " + call);
    m_calls.push_back(std::move(call));
}

}  // namespace Orvik::Sdk
