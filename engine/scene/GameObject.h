#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// A scene object: a name, a tag, an active flag, a place in the hierarchy, a transform and components.
/// Objects are owned by their world (or, for templates, by the prefab or scene that holds them);
/// refer to them through Handle<GameObject>.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates; runs enable or disable hooks in the subtree at once.
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    GameObject* Parent() const { return m_parent; }
    const std::vector<GameObject*>& Children() const { return m_children; }
    /// The world the object lives in; nullptr for templates (prefab contents, cached scenes).
    World* GetWorld() const { return m_world; }
    /// True for the objects of a template, which never run hooks.
    bool IsTemplate() const { return m_world == nullptr; }
    /// The top of this object's hierarchy.
    GameObject& Root();

    /// Components in the order they were added; the transform is first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Adds a component; in a world its Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds a component of a registered type created through its factory.
    Component* AddComponent(const TypeInfo& type);

    /// The first component that is a T (classes or interfaces), or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth-first over this object and its descendants; inactive ones only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    /// True once Destroy was requested; the object is still alive until the end of the frame.
    bool IsDestroyPending() const { return m_pendingDestroy; }
    /// Whether this object (a root) survives scene loads.
    bool SurvivesSceneLoad() const { return m_dontDestroyOnLoad; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneCloner;
    friend class SceneLoader;

    Component* Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_pendingDestroy = false;
    bool m_destroyed = false;
    bool m_dontDestroyOnLoad = false;
    World* m_world = nullptr;
    std::size_t m_worldIndex = static_cast<std::size_t>(-1);
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
};

}  // namespace Engine

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

namespace Detail {

/// `component` as a T, or nullptr. A final class can only be the component's exact type, which a
/// typeid comparison tells far more cheaply than dynamic_cast's walk of the class hierarchy.
template <class T>
T* ComponentAs(Component* component)
{
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

}  // namespace Detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& c : m_components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = Detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = Detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !IsTemplate() && !m_activeInHierarchy) return;
    if (!includeInactive && IsTemplate() && !m_activeSelf) return;
    for (const auto& c : m_components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = Detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (GameObject* child : m_children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->m_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine
