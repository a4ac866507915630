#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

World* Component::GetWorld() const { return m_gameObject ? m_gameObject->GetWorld() : nullptr; }

const TypeInfo& Component::Type() const { return *m_type; }

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled || m_destroyed) return;
    m_enabled = enabled;
    World* world = GetWorld();
    if (!world || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled) world->ActivateComponent(*this);
    else world->DeactivateComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (m_destroyed || !m_gameObject || !m_gameObject->ActiveInHierarchy()) {
        Log::Error("Routine can't be started on \"" + (m_gameObject ? m_gameObject->Name() : std::string("?")) +
                   "\": the object is inactive or destroyed");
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
    if (target.m_awoken && !target.m_destroyed) target.OnTriggerEnter(other);
}

void Component::SendTriggerExit(Component& target, Collider& other)
{
    if (target.m_awoken && !target.m_destroyed) target.OnTriggerExit(other);
}

void Component::UpdateRunnable()
{
    m_runnable = m_enabled && m_started && !m_destroyed && !m_pendingDestroy && m_gameObject &&
                 m_gameObject->ActiveInHierarchy() && !m_gameObject->IsDestroyPending();
}

}  // namespace Engine
