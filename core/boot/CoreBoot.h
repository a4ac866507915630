#pragma once

namespace Engine {
class World;
}

namespace Modules::Core {

/// The application's start-up of the framework core.
class CoreBoot {
public:
    /// Call once per run, after registering the content types and before the first scene load:
    /// subscribes the core installer to the project context's pre-install event and has `world` build the
    /// project context when its first scene load begins.
    static void Start(Engine::World& world);
};

}  // namespace Modules::Core
