#pragma once

#include <functional>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Modules::Core {

/// The scene object of the project-wide context: a root named "ProjectContext" that survives scene loads,
/// under which the context's template copies are made. Main thread only.
class ProjectContextObject {
public:
    /// The object in the current world, created there on first use. Throws Orvik::DI::InjectionError
    /// when there is no current world.
    static Engine::GameObject& Get();

    /// Copies the object that carries `source` (a component of a template object) under the context
    /// object and returns the copy's counterpart of `source`. `prepare` runs on that counterpart before
    /// any creation hook of the copy. Returns nullptr when the copy destroyed that component (or its
    /// object) while it was being created.
    static Engine::Component* CopyComponentObject(const Engine::Component& source,
                                                  const std::function<void(Engine::Component&)>& prepare);
};

}  // namespace Modules::Core
