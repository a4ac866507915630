#pragma once

namespace Orvik::Tween {

/// How a rotation tween turns toward its end angles.
enum class RotateMode {
    /// The shortest way to the end orientation (never more than 180 degrees).
    Fast,
    /// Through the whole difference of the Euler angles, beyond 360 degrees: from (0, 0, 0) to
    /// (750, 0, 0) is two full turns plus 30 degrees about X.
    FastBeyond360,
};

}  // namespace Orvik::Tween
