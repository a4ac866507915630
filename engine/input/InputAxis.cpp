/*
 * Moves an axis value toward its target by at most speed times seconds.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float MoveTowards(float current, float target, float maxStep)
{
    // Landing exactly on a target within reach prevents overshooting it.
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

float InputAxis::Advance(float current, float raw, float seconds) const
{
    float value = current;
    if (raw != 0.0f) {
        // From 0.5 with raw -1, sensitivity 3 and 0.1 seconds, snap gives -0.3 instead of 0.2.
        if (snap && value != 0.0f && (value > 0.0f) != (raw > 0.0f)) value = 0.0f;
        value = MoveTowards(value, raw, sensitivity * seconds);
    } else {
        value = MoveTowards(value, 0.0f, gravity * seconds);
    }
    return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace Engine
