/*
 * Passes triggers on to two animators and holds one of them, "Flip1", back until there are swipes
 * to time it against. SetTrigger only raises a flag for it; Update polls for a current arrow,
 * works out the swipe window from the arrow track, stretches the matching clip on each animator
 * and then fires. The stretch has to come before the firing, so that the trigger starts a clip
 * that already has its new length.
 */
#include "game/vehicles/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"
#include "game/flow/FieldReport.h"
#include "game/swipe/ArrowController.h"

namespace Game {
namespace {

constexpr const char* TimedTrigger = "Flip1";

/// The index of the clip that trigger `key` starts on `animator`, or -1.
int TriggerClip(const Engine::Animator& animator, const std::string& key)
{
    const auto& triggers = animator.Triggers();
    const auto trigger = std::find_if(triggers.begin(), triggers.end(), [&](const Engine::AnimatorTrigger& t) { return t.name == key; });
    if (trigger == triggers.end()) return -1;
    const auto& clips = animator.Clips();
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == trigger->clip) return static_cast<int>(i);
    // Reached when the trigger names a clip the animator doesn't hold; Update then skips the
    // stretch for that animator but still fires the trigger.
    return -1;
}

/// Stretches clip `index` of `animator` to `duration` seconds: keys, events and length alike.
void StretchClip(Engine::Animator& animator, int index, float duration)
{
    // Edits a copy of the whole clip list, so nothing changes on the animator until SetClips hands
    // it back.
    std::vector<Engine::AnimationClip> clips = animator.Clips();
    Engine::AnimationClip& clip = clips[static_cast<std::size_t>(index)];
    const float current = clip.Duration();
    // A clip without length can't be scaled, and one within 0.0001 s of the target is left as it
    // is.
    if (!(current > 0.0f) || std::abs(current - duration) < 1e-4f) return;
    // Stretching a 1 s clip to 1.25 s gives a factor of 1.25, so a key at 0.4 s moves to 0.5 s.
    // Events scale by the same factor and stay with their pose.
    const float factor = duration / current;
    for (Engine::AnimationTrack& track : clip.tracks) {
        for (Engine::VectorKey& k : track.position) k.time *= factor;
        for (Engine::VectorKey& k : track.rotation) k.time *= factor;
    }
    for (Engine::AnimationEvent& event : clip.events) event.time *= factor;
    clip.length *= factor;
    animator.SetClips(std::move(clips));
}

}  // namespace

void AnimationController::Reflect(Engine::TypeBuilder<AnimationController>& t)
{
    t.Field("m_animator", &AnimationController::m_animator)
        .Field("m_ragdollAnimator", &AnimationController::m_ragdollAnimator)
        .Field("m_arrowTrack", &AnimationController::m_arrowTrack)
        .Field("m_flipTail", &AnimationController::m_flipTail)
        .Field("m_shortestFlip", &AnimationController::m_shortestFlip);
}

void AnimationController::SetTrigger(const std::string& key)
{
    // Only a flag is kept, so several calls before the first arrow end in a single flip.
    if (key == TimedTrigger && m_arrowTrack) {
        m_flipWaiting = true;
        return;
    }
    Fire(key);
}

// The two animators are handled separately: a missing one is reported and the other still gets the
// trigger.
void AnimationController::Fire(const std::string& key)
{
    if (Engine::Animator* animator = m_animator.Get()) animator->SetTrigger(key);
    else ReportField(*this, "m_animator", "is not set; trigger \"{}\" is not fired on it", key);
    if (Engine::Animator* animator = m_ragdollAnimator.Get()) animator->SetTrigger(key);
    else ReportField(*this, "m_ragdollAnimator", "is not set; trigger \"{}\" is not fired on it", key);
}

void AnimationController::Update()
{
    if (!m_flipWaiting) return;
    const ArrowController* track = m_arrowTrack.Get();
    // If the track is gone by now, the flip doesn't wait any longer and fires without a stretch.
    if (track && !ArrowController::CurrentArrow()) return;
    m_flipWaiting = false;
    if (track) {
        const float window = SwipeWindow(*track);
        for (Engine::Animator* animator : {m_animator.Get(), m_ragdollAnimator.Get()}) {
            const int clip = animator ? TriggerClip(*animator, TimedTrigger) : -1;
            if (clip < 0) continue;
            const float duration = std::max(window, m_shortestFlip);
            StretchClip(*animator, clip, duration);
            m_flipDuration = std::max(m_flipDuration, duration);
        }
    }
    Fire(TimedTrigger);
}

float AnimationController::SwipeWindow(const ArrowController& track) const
{
    // The spawn delay is the track's serialized setting; read through its field table.
    float spawnDelay = 0.0f;
    // Reads the member's value as JSON. If the field is absent or not a number the delay stays 0,
    // and the window shrinks to m_flipTail.
    if (const Engine::FieldInfo* field = track.Type().FindField("m_spawnDelay"))
        if (const nlohmann::json value = field->write(track.Type().Instance(&track)); value.is_number()) spawnDelay = value.get<float>();
    // Four arrows 0.5 s apart with the default tail give 3 × 0.5 + 0.25 = 1.75 s. An empty list
    // counts as one arrow, since a count of 0 would take a delay off the window.
    const auto arrows = static_cast<float>(std::max<std::size_t>(track.SpawnedArrowsList().size(), 1));
    return (arrows - 1.0f) * spawnDelay + m_flipTail;
}

void AnimationController::StopAnimation()
{
    // Without this, Update could still fire the flip on the animators after they were disabled.
    m_flipWaiting = false;
    if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
    else ReportField(*this, "m_animator", "is not set; it can't be stopped");
    if (Engine::Animator* animator = m_ragdollAnimator.Get()) animator->SetEnabled(false);
    else ReportField(*this, "m_ragdollAnimator", "is not set; it can't be stopped");
}

}  // namespace Game
