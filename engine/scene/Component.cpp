#include "engine/scene/Component.h"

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

void Component::UpdateRunnable()
{
    m_runnable = m_enabled && m_started && !m_destroyed && !m_pendingDestroy && m_gameObject &&
                 m_gameObject->ActiveInHierarchy();
}

}  // namespace Engine
