#pragma once

namespace Orvik::Tween {

/// Easing curves: each maps normalised time in [0, 1] to progress, 0 at the start and 1 at the end.
/// Back and Elastic overshoot the range in between; every curve is exact at 0 and 1.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The ease a new tween starts with.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Progress of `ease` at normalised time `t`; `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace Orvik::Tween
