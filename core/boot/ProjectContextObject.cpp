/*
 * Keeps one persistent scene object for the project context and makes template copies beneath it.
 * A copy starts under an inactive holder, is prepared, and then moves under the context object,
 * which lets its creation hooks run. Those hooks can destroy objects, so the steps hold handles
 * and check them again instead of keeping raw pointers.
 */
#include "core/boot/ProjectContextObject.h"

#include <cstddef>

#include "engine/base/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/di/InjectionError.h"

namespace Modules::Core {

namespace {

Engine::Handle<Engine::GameObject>& Slot()
{
    static Engine::Handle<Engine::GameObject> object;
    return object;
}

// Finds the component by address, as its position is what identifies the matching one in a copy.
// When not found it returns the count, one past the last valid index.
std::size_t IndexOf(const Engine::Component& component)
{
    const auto& components = component.GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &component) return i;
    }
    return components.size();
}

}  // namespace

Engine::GameObject& ProjectContextObject::Get()
{
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) Orvik::DI::InjectionError::Raise("The project context needs a current world for its objects");
    Engine::GameObject* object = Slot().Get();
    // Replaces the object when it is gone, belongs to a world that is no longer current, or is
    // still reachable but already marked for destruction.
    if (object == nullptr || object->GetWorld() != world || object->IsDestroyPending()) {
        object = world->CreateGameObject("ProjectContext");
        world->DontDestroyOnLoad(object);
        Slot() = object;
    }
    return *object;
}

Engine::Component* ProjectContextObject::CopyComponentObject(const Engine::Component& source,
                                                             const std::function<void(Engine::Component&)>& prepare)
{
    Engine::GameObject& context = Get();
    Engine::World& world = *context.GetWorld();
    // The copy is made under an inactive holder so that `prepare` (injection) comes before its creation
    // hooks; moving it under the context object then activates it.
    Engine::Handle<Engine::GameObject> holder(world.CreateGameObject("ProjectContext copy", &context));
    holder->SetActive(false);
    Engine::Handle<Engine::GameObject> copy(world.Instantiate(source.GetGameObject(), holder.Get()));
    // Relies on the copy listing its components in the template's order: index 2 there is index 2
    // here. An index out of range makes at() throw.
    Engine::Handle<Engine::Component> counterpart(copy->Components().at(IndexOf(source)).get());
    if (prepare) prepare(*counterpart);
    // Passing false keeps the local placement instead of the world placement.
    if (Engine::GameObject* object = copy.Get()) object->GetTransform().SetParent(&context.GetTransform(), false);
    if (Engine::GameObject* emptyHolder = holder.Get()) world.DestroyImmediate(emptyHolder);
    // Read through the handle after activation, so a component destroyed by its own hooks comes
    // back as nullptr.
    return counterpart.Get();
}

}  // namespace Modules::Core
