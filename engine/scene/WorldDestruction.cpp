/*
 * Takes objects and components out of the world in stages. Destroy marks the target and queues it;
 * FlushDestroyed, or DestroyImmediate without the queue, runs the hooks, expires the handles and
 * moves the memory to a graveyard. The graveyards are emptied by a flush outside a frame, so a raw
 * pointer held further up the call stack outlives its handle. Emptied slots in the world's lists
 * stay null until Compact closes them.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/WorldInternal.h"
#include "engine/time/Time.h"

namespace Engine {

using WorldDetail::EachSystem;
using WorldDetail::RootHandles;

// ---- destruction ----------------------------------------------------------------------------------------

void World::MarkPending(GameObject& object)
{
    // Children are marked too, so a later Destroy on one of them returns early and the subtree
    // goes through its topmost queued object.
    object.m_pendingDestroy = true;
    for (auto& c : object.Components()) c->m_runnable = false;
    for (GameObject* child : object.Children()) MarkPending(*child);
}

void World::Destroy(GameObject* object)
{
    if (!object || object->m_destroyed || object->m_pendingDestroy) return;
    ENGINE_ASSERT(object->m_world == this, "Destroy: the object belongs to another world or is a template");
    MarkPending(*object);
    m_destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component)
{
    if (!component || component->IsDestroyed() || component->m_pendingDestroy) return;
    ENGINE_ASSERT(typeid(*component) != typeid(Transform), "a transform is destroyed only with its object");
    component->m_pendingDestroy = true;
    component->m_runnable = false;
    m_destroyComponentQueue.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object)
{
    if (!object || object->m_destroyed) return;
    ENGINE_ASSERT(object->m_world == this, "DestroyImmediate: the object belongs to another world or is a template");
    // The memory stays until the end of the frame (or the next scene load): the caller, often a hook of
    // the object itself, may still be running on it.
    DestroyHierarchyNow(*object);
}

void World::DestroyImmediate(Component* component)
{
    if (!component || component->IsDestroyed()) return;
    ENGINE_ASSERT(typeid(*component) != typeid(Transform), "a transform is destroyed only with its object");
    DestroyComponentNow(*component);
}

void World::DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    // The flag is set on the root because a hierarchy survives a load as a whole.
    object->Root().m_dontDestroyOnLoad = true;
}

namespace {

// Runs no hook itself: it lists the subtree with children before their parent. For R with children
// A and B, and C under A, the order is C, A, B, R. Templates below the starting object are left
// out.
void CallDestroyHooks(GameObject& object, std::vector<GameObject*>& order)
{
    std::vector<Handle<GameObject>> children(object.Children().begin(), object.Children().end());
    for (auto& h : children)
        if (GameObject* child = h.Get(); child && !child->IsTemplate()) CallDestroyHooks(*child, order);
    order.push_back(&object);
}

}  // namespace

void World::DestroyHierarchyNow(GameObject& object)
{
    if (object.m_destroyed) return;
    Handle<GameObject> self(&object);
    MarkPending(object);
    // Gives the active part of the subtree its OnDisable calls before the first OnDestroy runs.
    if (object.m_activeInHierarchy) Deactivate(object, true);
    // An OnDisable hook may have destroyed this same object; its handle has then expired and the
    // work is already done.
    if (!self) return;

    // OnDestroy children first, then the parent.
    std::vector<GameObject*> order;
    CallDestroyHooks(object, order);
    for (GameObject* o : order) {
        if (o->m_destroyed) continue;
        // Set before the hooks, so a DestroyImmediate on this object from its own OnDestroy
        // returns at once.
        o->m_destroyed = true;
        NoteStructureChange();
        // Walked by index with the size read again each time, because OnDestroy may add a
        // component and reallocate the list.
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->IsDestroyed()) continue;
            // Read before MarkDestroyed changes the state; a component that was never awoken gets
            // no OnDestroy.
            const bool awoken = c->IsAwoken();
            c->MarkDestroyed();
            c->m_runnable = false;
            if (awoken) c->OnDestroy();
        }
    }

    // Just the top object is unlinked from its parent; the links inside the destroyed subtree are
    // left as they are.
    if (object.m_parent) {
        auto& siblings = object.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.m_parent = nullptr;
    }
    // Handles expire after all the hooks have run, so an OnDestroy can still reach the other
    // objects of the subtree through them.
    for (GameObject* o : order) FreeObject(*o);
}

void World::FreeObject(GameObject& object)
{
    for (auto& c : object.m_components) {
        Unregister(c.get());
        c->ExpireHandles();
        m_routines.StopAll(c.get());
    }
    object.ExpireHandles();
    const std::size_t i = object.m_worldIndex;
    // Moving the pointer out leaves a null slot, so the other objects keep their m_worldIndex
    // until Compact runs.
    if (i < m_objects.size() && m_objects[i].get() == &object) {
        m_graveyard.push_back(std::move(m_objects[i]));
        m_objectHoles = true;
    }
}

void World::DestroyComponentNow(Component& component)
{
    if (component.IsDestroyed()) return;
    Handle<Component> self(&component);
    if (component.IsEnableCalled()) {
        component.MarkDisabled();
        component.m_runnable = false;
        component.OnDisable();
        if (!self || component.IsDestroyed()) return;
    }
    const bool awoken = component.IsAwoken();
    component.MarkDestroyed();
    component.m_runnable = false;
    if (awoken) component.OnDestroy();
    Unregister(&component);
    component.ExpireHandles();
    m_routines.StopAll(&component);
    auto& list = component.m_gameObject->m_components;
    for (auto& c : list) {
        if (c.get() == &component) {
            // Ownership moves to the graveyard instead of being dropped, since a method of this
            // component may still be on the call stack. The null left behind is erased below, and
            // the remaining components keep their order.
            m_componentGraveyard.push_back(std::move(c));
            break;
        }
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void World::FlushDestroyed()
{
    // Hooks may queue further destructions, so the loop repeats until both queues are empty.
    while (!m_destroyQueue.empty() || !m_destroyComponentQueue.empty()) {
        std::vector<Handle<GameObject>> objects;
        objects.swap(m_destroyQueue);
        for (auto& h : objects)
            if (GameObject* o = h.Get()) DestroyHierarchyNow(*o);
        std::vector<Handle<Component>> components;
        components.swap(m_destroyComponentQueue);
        // A component whose object was destroyed just above has an expired handle and is skipped
        // here.
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
    }
    if (!m_inFrame) {
        m_componentGraveyard.clear();
        m_graveyard.clear();
        Compact();
    }
}

void World::Compact()
{
    // Raises the version after the graveyards are emptied, so searches kept during the teardown
    // are made again.
    if (m_componentHoles || m_objectHoles) NoteStructureChange();
    if (m_componentHoles) {
        // Closes the gaps in order: A, null, B, null, C becomes A, B, C, and the index of B goes
        // from 2 to 1 and that of C from 4 to 2.
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_components.size(); ++r) {
            if (!m_components[r]) continue;
            m_components[w] = m_components[r];
            m_components[w]->m_worldIndex = w;
            ++w;
        }
        m_components.resize(w);
        m_componentHoles = false;
    }
    if (m_objectHoles) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_objects.size(); ++r) {
            if (!m_objects[r]) continue;
            if (w != r) m_objects[w] = std::move(m_objects[r]);
            m_objects[w]->m_worldIndex = w;
            ++w;
        }
        m_objects.resize(w);
        m_objectHoles = false;
    }
}

}  // namespace Engine
