#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// The rider's pair of animators, the riding character's and the rag doll's, driven together so that
/// both models play the same move.
class AnimationController final : public Engine::Component {
public:
    /// Fires the trigger `key` on the rider's animator, then on the rag doll's.
    void SetTrigger(const std::string& key);
    /// Disables the rider's animator, then the rag doll's.
    void StopAnimation();

    Engine::Animator* Animator() const { return m_animator.Get(); }
    Engine::Animator* RagdollAnimator() const { return m_ragdollAnimator.Get(); }

    static void Reflect(Engine::TypeBuilder<AnimationController>& t)
    {
        t.Field("m_animator", &AnimationController::m_animator).Field("m_ragdollAnimator", &AnimationController::m_ragdollAnimator);
    }

private:
    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<Engine::Animator> m_ragdollAnimator;
};

}  // namespace Game
