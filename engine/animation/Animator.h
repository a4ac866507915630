#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorTrigger.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Plays clips of transform keyframes on its object and the object's children, started by named
/// triggers, in scaled time after Update (the AnimatorSystem's pass of the update stage).
///
/// - SetTrigger("Flip1") starts the trigger's clip from its beginning in the next pass (a trigger set
///   during Update starts it in the same frame). Triggers set while the animator is disabled or its
///   object inactive are dropped; an unknown trigger logs a warning.
/// - A clip counts time from the frame it starts in: that pass applies its pose at time 0, each later
///   pass adds the frame's scaled delta, so a time scale of 0 holds it.
/// - A clip that does not loop applies its last pose and stops at its end; then the default clip, if
///   any, starts. The default clip also starts whenever the animator becomes enabled.
/// - Disabling the animator (or deactivating its object) stops the clip where it is and drops pending
///   triggers.
/// - Animation events call their method, when the clip time passes theirs, on every component of this
///   object that registered it; an event with no receiver logs a warning.
///
/// Content: {"type": "Animator", "m_clips": [clips], "m_triggers": [{"name", "clip"}], "m_defaultClip": ""}.
class Animator final : public Component {
public:
    /// Starts the clip of trigger `name` at the next pass; see the class notes.
    void SetTrigger(const std::string& name);
    /// Starts the clip named `clipName` at the next pass; false (and a warning) when there is none.
    bool Play(const std::string& clipName);
    /// Stops the playing clip, leaving the pose as it is.
    void Stop();

    /// Whether a clip is playing.
    bool IsPlaying() const { return m_current >= 0; }
    /// The playing clip's name, or "" when none plays.
    const std::string& CurrentClipName() const;
    /// Seconds of the playing clip (0 when none plays).
    float CurrentTime() const { return IsPlaying() ? static_cast<float>(m_time) : 0.0f; }

    const std::vector<AnimationClip>& Clips() const { return m_clips; }
    /// Replaces the clips; the playing clip stops.
    void SetClips(std::vector<AnimationClip> clips);
    const std::vector<AnimatorTrigger>& Triggers() const { return m_triggers; }
    void SetTriggers(std::vector<AnimatorTrigger> triggers) { m_triggers = std::move(triggers); }
    /// The clip played when the animator becomes enabled and after a clip that does not loop ("" = none).
    const std::string& DefaultClip() const { return m_defaultClip; }
    void SetDefaultClip(std::string clipName) { m_defaultClip = std::move(clipName); }

    static void Reflect(TypeBuilder<Animator>& t)
    {
        t.Field("m_clips", &Animator::m_clips).Field("m_triggers", &Animator::m_triggers).Field("m_defaultClip", &Animator::m_defaultClip);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    /// One pass: starts a pending clip (at time 0) or advances the playing one by `deltaTime`, applies
    /// its pose and fires the events passed.
    void Evaluate(float deltaTime);
    int FindClip(const std::string& clipName) const;
    void Start(int clip);
    void ApplyPose(const AnimationClip& clip, float time);
    /// Fires the events in [from, to] (from excluded unless `fromIncluded`); false when an event
    /// stopped, replaced, disabled or destroyed the animator, which ends the pass.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool fromIncluded);
    std::string Describe() const;

    std::vector<AnimationClip> m_clips;
    std::vector<AnimatorTrigger> m_triggers;
    std::string m_defaultClip;

    int m_current = -1;
    int m_pending = -1;
    double m_time = 0.0;
    bool m_fresh = false;  // started in this pass: no time added, events at time 0 included
    std::uint64_t m_serial = 0;
};

/// Registers the animator with the types content files can name.
void RegisterAnimationTypes();

}  // namespace Engine
