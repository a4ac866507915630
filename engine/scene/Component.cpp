/*
 * Ties a component's enabled flag and life state to its game object and world. Enabling and
 * disabling pass through to the world only while the object is active, and routines run on the
 * world's scheduler, keyed by the component's address and bound to its life token. Life state
 * changes go through MoveTo, which refuses disallowed transitions.
 */
#include "engine/scene/Component.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

World* Component::GetWorld() const { return m_gameObject ? m_gameObject->GetWorld() : nullptr; }

const TypeInfo& Component::Type() const { return *m_type; }

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && !IsDestroyed() && m_gameObject && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled || IsDestroyed()) return;
    m_enabled = enabled;
    World* world = GetWorld();
    // On an inactive object only the flag changes; the world is not told.
    if (!world || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled) world->ActivateComponent(*this);
    else world->DeactivateComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // The enabled flag isn't tested, so a disabled component on an active object can start
    // routines. On refusal the parameter's destructor destroys the frame, though the body has
    // already run to its first wait.
    if (IsDestroyed() || !m_gameObject || !m_gameObject->ActiveInHierarchy()) {
        Log::Error(ContentText("Routine can't be started on \"{}\": the object is inactive or destroyed",
                               m_gameObject ? m_gameObject->Name() : std::string("?")));
        return {};
    }
    return m_gameObject->GetWorld()->Routines().Start(this, LifeToken(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (World* world = GetWorld()) world->Routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    if (World* world = GetWorld()) world->Routines().StopAll(this);
}

void Component::SendTriggerEnter(Component& target, Collider& other)
{
    if (target.IsAwoken()) target.OnTriggerEnter(other);
}

void Component::SendTriggerExit(Component& target, Collider& other)
{
    if (target.IsAwoken()) target.OnTriggerExit(other);
}

void Component::MoveTo(LifeState to)
{
    if (!LifeTransitionAllowed(m_life, to)) {
        // The check stands outside the assertion too, so a refused move leaves m_life unchanged
        // even if execution continues.
        ENGINE_ASSERT(LifeTransitionAllowed(m_life, to),
                      std::string("component lifecycle can't go from ") + LifeStateName(m_life) + " to " + LifeStateName(to));
        return;
    }
    m_life = to;
    if (to == LifeState::Destroyed && m_gameObject && m_gameObject->GetWorld()) m_gameObject->GetWorld()->NoteStructureChange();
}

void Component::UpdateRunnable()
{
    // A cached result: it must be recomputed after any of these inputs changes.
    m_runnable = m_enabled && m_life == LifeState::Started && !m_pendingDestroy && m_gameObject &&
                 m_gameObject->ActiveInHierarchy() && !m_gameObject->IsDestroyPending();
}

}  // namespace Engine
