/*
 * Builds a scene object around its transform and passes activation and new components on to the
 * world. An object without a world, a template, takes the same calls but just stores flags and
 * components.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(std::string name) : m_name(std::move(name))
{
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    transform->m_type = &TypeOf<Transform>();
    // Wired by hand instead of through Attach, and pushed first, so the transform stays at the
    // front of Components().
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Root()
{
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active || m_destroyed) return;
    m_activeSelf = active;
    if (!m_world) return;
    // Under an inactive parent this is false, equal to the current state, so the call ends with
    // the flag stored and no hook run.
    const bool shouldBeActive = active && (!m_parent || m_parent->m_activeInHierarchy);
    if (shouldBeActive == m_activeInHierarchy) return;
    if (shouldBeActive) m_world->Activate(*this);
    else m_world->Deactivate(*this, false);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type)
{
    ENGINE_ASSERT(!m_destroyed, "can't add a component to a destroyed object");
    Component* c = component.get();
    // Owner and type are set before the world can run hooks that use them.
    c->m_gameObject = this;
    c->m_type = &type;
    m_components.push_back(std::move(component));
    if (m_world) {
        m_world->Register(c);
        if (m_activeInHierarchy) m_world->ActivateComponent(*c);
    }
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type)
{
    ENGINE_ASSERT(type.isComponent && type.create, "AddComponent needs a creatable component type: " + type.name);
    std::unique_ptr<Object> created = type.create();
    auto* component = static_cast<Component*>(created.release());
    return Attach(std::unique_ptr<Component>(component), type);
}

}  // namespace Engine
