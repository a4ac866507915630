/*
 * Reflects a wired call and finds the component that can run it.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/scene/GameObject.h"

namespace Engine::UI {

void PersistentCall::Reflect(TypeBuilder<PersistentCall>& t)
{
    t.Field("target", &PersistentCall::target).Field("method", &PersistentCall::method);
}

Component* PersistentCall::Resolve() const
{
    Component* component = target.Get();
    if (!component) return nullptr;
    if (component->Type().FindMethod(method)) return component;
    // The first match in component order wins; components that are no longer alive are passed
    // over.
    for (const auto& other : component->GetGameObject().Components())
        if (other->IsAlive() && other->Type().FindMethod(method)) return other.get();
    return nullptr;
}

}  // namespace Engine::UI
