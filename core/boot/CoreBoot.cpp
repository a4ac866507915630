/*
 * Subscribes the installer's handler before adding the system that builds the context, so the
 * build finds it in place.
 */
#include "core/boot/CoreBoot.h"

#include "core/boot/CoreInstaller.h"
#include "core/boot/ProjectContextBuilder.h"
#include "engine/scene/World.h"

namespace Modules::Core {

void CoreBoot::Start(Engine::World& world)
{
    CoreInstaller::ProjectContextRegistration();
    world.System<ProjectContextBuilder>();
}

}  // namespace Modules::Core
