#pragma once

#include "engine/base/Handle.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Modules::Core {

/// Base of components that live for the whole run; T is the derived class itself.
///
/// Creation hook (Awake): while `Instance()` holds a live component other than this one, this component's
/// whole object is destroyed at once and nothing else happens. Otherwise the object is named after T's
/// class (no namespace), detached to the scene root keeping its world placement, registered as
/// `Instance()` and marked to survive scene loads. So the first instance wins while it lives, and once it
/// has been destroyed the next one created takes its place. A subclass that overrides Awake calls this one
/// first and goes on only when `Instance() == this`: otherwise its object may already have been freed.
template <class T>
class RootSingletonManager : public Engine::Component {
protected:
    RootSingletonManager() = default;

    /// The registered instance, or nullptr when none was registered or it has been destroyed.
    static T* Instance() { return m_instance.Get(); }

    void Awake() override
    {
        T* registered = m_instance.Get();
        if (registered != nullptr && registered != this) {
            // Nothing of this component may be touched afterwards: outside a frame the object is freed here.
            GetWorld()->DestroyImmediate(&GetGameObject());
            return;
        }
        GetGameObject().SetName(Engine::ShortTypeName(typeid(T)));
        if (GetGameObject().Parent() != nullptr) GetTransform().DetachFromParent();
        m_instance = static_cast<T*>(this);
        GetWorld()->DontDestroyOnLoad(&GetGameObject());
    }

private:
    static inline Engine::Handle<T> m_instance;
};

}  // namespace Modules::Core
