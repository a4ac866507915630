#pragma once

#include "engine/input/KeyCode.h"

namespace Engine {

/// How a named axis is made from keys and smoothed, in units per second of unscaled time. The value
/// moves toward -1, 0 or 1 (the held direction; 0 when none or both are held) and stays in [-1, 1].
struct InputAxis {
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    /// Speed toward the held direction.
    float sensitivity = 3.0f;
    /// Speed back toward 0 while no direction is held.
    float gravity = 3.0f;
    /// Values closer to 0 than this read as 0.
    float dead = 0.001f;
    /// When the opposite direction is held, the value jumps to 0 before moving toward it.
    bool snap = true;

    /// The value after `seconds` with the raw direction `raw` (-1, 0 or 1) held, starting from `current`.
    float Advance(float current, float raw, float seconds) const;
};

}  // namespace Engine
