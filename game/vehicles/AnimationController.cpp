#include "game/vehicles/AnimationController.h"

#include "game/flow/FieldReport.h"

namespace Game {

void AnimationController::SetTrigger(const std::string& key)
{
    if (Engine::Animator* animator = m_animator.Get()) animator->SetTrigger(key);
    else ReportField(*this, "m_animator", "is not set; trigger \"" + key + "\" is not fired on it");
    if (Engine::Animator* animator = m_ragdollAnimator.Get()) animator->SetTrigger(key);
    else ReportField(*this, "m_ragdollAnimator", "is not set; trigger \"" + key + "\" is not fired on it");
}

void AnimationController::StopAnimation()
{
    if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
    else ReportField(*this, "m_animator", "is not set; it can't be stopped");
    if (Engine::Animator* animator = m_ragdollAnimator.Get()) animator->SetEnabled(false);
    else ReportField(*this, "m_ragdollAnimator", "is not set; it can't be stopped");
}

}  // namespace Game
