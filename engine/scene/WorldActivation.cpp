/*
 * Switches objects on and off in the hierarchy and carries their components through Awake,
 * OnEnable, OnDisable and Start. Both directions work in two passes: the flags of the whole
 * subtree change first while handles to its objects are collected, then the hooks run over that
 * list. A hook therefore sees the subtree's new state and may toggle or destroy objects without
 * breaking the walk. Activation does not call Start; it queues the component, and RunPendingStarts
 * drains that queue.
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

// ---- activation -----------------------------------------------------------------------------------------

namespace {

/// The object's components as they stand now: a hook may add or destroy components while the caller walks
/// them, and destroying one shifts the object's own list.
std::vector<Handle<Component>> ComponentsSnapshot(const GameObject& object)
{
    std::vector<Handle<Component>> out;
    out.reserve(object.Components().size());
    for (const auto& c : object.Components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

void World::Activate(GameObject& object)
{
    std::vector<Handle<GameObject>> order;
    MarkActive(object, order);
    WakeObjects(order);
}

// A child with m_activeSelf off is passed over with its whole subtree: if A is off and B lies
// under A, activating their root puts neither in the list.
void World::MarkActive(GameObject& object, std::vector<Handle<GameObject>>& order)
{
    object.m_activeInHierarchy = true;
    if (object.m_world) object.m_world->NoteStructureChange();
    order.emplace_back(&object);
    for (GameObject* child : object.m_children)
        if (child->m_activeSelf && !child->m_activeInHierarchy && !child->m_destroyed) MarkActive(*child, order);
}

void World::WakeObjects(const std::vector<Handle<GameObject>>& order)
{
    // Parents first; an object that a hook has deactivated or destroyed meanwhile is skipped.
    for (const Handle<GameObject>& h : order) {
        GameObject* o = h.Get();
        if (!o || o->m_destroyed || !o->m_activeInHierarchy) continue;
        for (const Handle<Component>& hc : ComponentsSnapshot(*o)) {
            Component* c = hc.Get();
            if (!c || c->IsDestroyed()) continue;
            ActivateComponent(*c);
            // The handle is tested before the object because the hook may have destroyed it. When
            // one component's hook switches the object off, the components after it are not woken
            // by this pass.
            if (!h || !o->m_activeInHierarchy) break;
        }
    }
}

void World::Deactivate(GameObject& object, bool destroying)
{
    std::vector<Handle<GameObject>> order;
    MarkInactive(object, order);
    for (const Handle<GameObject>& h : order) {
        GameObject* o = h.Get();
        // A hook may have activated it again meanwhile; then it stays enabled.
        if (!o || o->m_activeInHierarchy) continue;
        for (const Handle<Component>& hc : ComponentsSnapshot(*o)) {
            Component* c = hc.Get();
            if (!c || c->IsDestroyed()) continue;
            DeactivateComponent(*c, true);
            if (!h) break;
        }
    }
}

void World::MarkInactive(GameObject& object, std::vector<Handle<GameObject>>& order)
{
    object.m_activeInHierarchy = false;
    if (object.m_world) object.m_world->NoteStructureChange();
    order.emplace_back(&object);
    for (GameObject* child : object.m_children)
        if (child->m_activeInHierarchy) MarkInactive(*child, order);
}

void World::ActivateComponent(Component& component)
{
    Handle<Component> self(&component);
    if (component.m_life == LifeState::Created) {
        component.MarkAwoken();
        component.Awake();
        // Awake may have switched the object off; OnEnable then waits for the next activation,
        // which skips Awake because the component has left Created.
        if (!self || component.IsDestroyed() || !component.m_gameObject->m_activeInHierarchy) return;
    }
    if (component.m_enabled && !component.IsEnableCalled()) {
        component.MarkEnabled();
        component.OnEnable();
        if (!self || component.IsDestroyed()) return;
    }
    if (component.m_enabled && !component.HasStarted()) QueueStart(component);
    component.UpdateRunnable();
}

void World::DeactivateComponent(Component& component, bool objectDeactivated)
{
    if (component.IsEnableCalled()) {
        component.MarkDisabled();
        component.m_runnable = false;
        component.OnDisable();
    }
    // Disabling just the component leaves its routines running; they stop when its object goes
    // inactive.
    if (objectDeactivated) m_routines.StopAll(&component);
    component.UpdateRunnable();
}

void World::QueueStart(Component& component)
{
    // Keeps one queue entry per component, so enabling, disabling and enabling again before the
    // queue runs still gives one Start.
    if (component.m_startQueued) return;
    component.m_startQueued = true;
    m_startQueue.emplace_back(&component);
}

void World::RunPendingStarts()
{
    while (!m_startQueue.empty()) {
        // Starts queued by a running Start land in the emptied member queue, not in the batch
        // being walked, and the outer loop runs them before returning.
        std::vector<Handle<Component>> batch;
        batch.swap(m_startQueue);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared before the checks below, so that a component skipped for being disabled can
            // be queued again when it is next enabled.
            c->m_startQueued = false;
            if (c->m_life != LifeState::Enabled || !c->IsActiveAndEnabled() || c->m_gameObject->m_pendingDestroy ||
                c->m_pendingDestroy)
                continue;
            c->MarkStarted();
            c->Start();
            if (Component* again = h.Get()) again->UpdateRunnable();
        }
    }
}

}  // namespace Engine
