#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

class ArrowController;

/// The rider's pair of animators, the riding character's and the rag doll's, driven together so that
/// both models play the same move.
///
/// With a stunt arrow track (m_arrowTrack), the stunt's "Flip1" is timed over the swipes: it waits until
/// the first arrow reaches the circle, and its clip is stretched to last until the last arrow has been
/// at the circle: (arrows - 1) × the track's spawn delay, plus m_flipTail seconds (scaled time), and
/// never shorter than m_shortestFlip. So the turn ends with the swipes, about when the third phase
/// begins, not after the landing. Without a track every trigger fires at once.
class AnimationController final : public Engine::Component {
public:
    /// Fires the trigger `key` on the rider's animator, then on the rag doll's ("Flip1" waits for the
    /// first arrow when there is an arrow track; see the class comment).
    void SetTrigger(const std::string& key);
    /// Disables the rider's animator, then the rag doll's (a waiting flip is dropped).
    void StopAnimation();

    Engine::Animator* Animator() const { return m_animator.Get(); }
    Engine::Animator* RagdollAnimator() const { return m_ragdollAnimator.Get(); }
    /// Whether a "Flip1" is waiting for the first arrow.
    bool IsFlipWaiting() const { return m_flipWaiting; }
    /// Seconds of scaled time the flip's clip is stretched to (0 until a timed flip has started).
    float FlipDuration() const { return m_flipDuration; }

    static void Reflect(Engine::TypeBuilder<AnimationController>& t);

protected:
    void Update() override;

private:
    void Fire(const std::string& key);
    /// The stretch of the flip over the arrow track's swipes, in seconds of scaled time.
    float SwipeWindow(const ArrowController& track) const;

    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<Engine::Animator> m_ragdollAnimator;
    Engine::Handle<ArrowController> m_arrowTrack;
    float m_flipTail = 0.25f;
    float m_shortestFlip = 0.5f;
    bool m_flipWaiting = false;
    float m_flipDuration = 0.0f;
};

}  // namespace Game
