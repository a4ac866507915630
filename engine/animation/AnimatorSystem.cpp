/*
 * Runs one evaluation pass over the enabled animators, held by handle so that a destroyed one
 * reads as null instead of dangling. Disabled ones stay in the list.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace Engine {

void AnimatorSystem::Add(Animator& animator) { m_animators.emplace_back(&animator); }

std::size_t AnimatorSystem::Count() const
{
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](const Handle<Animator>& h) { return h.IsValid(); }));
}

void AnimatorSystem::OnUpdate(World&)
{
    const float delta = Time::DeltaTime();
    bool anyGone = false;
    // Indexing: an animation event may create animators.
    for (std::size_t i = 0; i < m_animators.size(); ++i) {
        Animator* animator = m_animators[i].Get();
        if (!animator) {
            anyGone = true;
            continue;
        }
        if (animator->IsActiveAndEnabled()) animator->Evaluate(delta);
    }
    // Erased after the loop, since removing entries during it would shift the indexes and skip an
    // animator.
    if (anyGone)
        m_animators.erase(std::remove_if(m_animators.begin(), m_animators.end(), [](const Handle<Animator>& h) { return !h; }),
                          m_animators.end());
}

}  // namespace Engine
