#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Handle.h"
#include "platform/tween/Ease.h"

namespace Orvik::Tween {

class TweenSystem;

/// A weak handle to one tween. Copies refer to the same tween; once the tween has completed or been
/// killed (or its system is gone) every call is a no-op and IsActive() is false. Safe to keep.
class Tweener {
public:
    /// A handle to no tween.
    Tweener() = default;

    /// Sets the easing curve (DefaultEase, out-quad, until set). Takes effect from the next update.
    Tweener& SetEase(Ease ease);
    /// With `unscaledTime` the tween advances with unscaled frame time, ignoring the time scale.
    Tweener& SetUpdate(bool unscaledTime);
    /// Ends the tween, without callbacks, once `owner` is destroyed (use it for float tweens whose
    /// callbacks touch a component).
    Tweener& SetLink(const Engine::Object& owner);
    /// Called once, right after the end value is applied; not called when the tween is killed or its
    /// target is destroyed. Replaces an earlier callback.
    Tweener& OnComplete(std::function<void()> callback);

    /// Stops the tween where it is; with `complete` it first jumps to the end value and runs the
    /// completion callback (provided its target is still alive).
    void Kill(bool complete = false);
    /// True while the tween is running (created and neither completed nor killed).
    bool IsActive() const;

private:
    friend class TweenSystem;
    Tweener(TweenSystem& system, std::uint32_t index, std::uint32_t generation);
    TweenSystem* System() const;

    Engine::Handle<TweenSystem> m_system;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace Orvik::Tween
