/*
 * Logs before it throws, so an error that a caller catches still leaves a log line.
 */
#include "platform/di/InjectionError.h"

#include "engine/log/Log.h"

namespace Orvik::DI {

void InjectionError::Raise(const std::string& message)
{
    Engine::Log::Error(message);
    throw InjectionError(message);
}

}  // namespace Orvik::DI
