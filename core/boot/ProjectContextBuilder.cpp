#include "core/boot/ProjectContextBuilder.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "platform/di/InjectionError.h"
#include "platform/di/ProjectContext.h"

namespace Modules::Core {

void ProjectContextBuilder::OnSceneUnloading(Engine::World& world)
{
    if (m_attempted) return;
    m_attempted = true;
    try {
        Orvik::DI::ProjectContext::Instance().Build();
    } catch (const Orvik::DI::InjectionError&) {
        // Already logged where it was raised.
    } catch (const std::exception& error) {
        // A service or waiter that throws while it is made must not take the scene load down with it.
        Engine::Log::Error(Engine::ContentText("The project context could not be built: {}", error.what()));
    }
}

}  // namespace Modules::Core
