#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweener.h"

/// Starting tweens: each call adds a tween to the tween system of the target's world (of the current
/// world for To) and returns its handle. See TweenSystem for timing and lifetime rules.
namespace Orvik::Tween {

/// Moves the world position of `target` to `end` over `duration` seconds of scaled time.
Tweener Move(Engine::Transform& target, const glm::vec3& end, float duration, bool snapping = false);
/// Turns `target` to the world Euler angles `endEuler` (degrees) over `duration` seconds.
Tweener Rotate(Engine::Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Scales the local scale of `target` to `end` over `duration` seconds.
Tweener Scale(Engine::Transform& target, const glm::vec3& end, float duration);
/// Scales the local scale of `target` to (end, end, end).
Tweener Scale(Engine::Transform& target, float end, float duration);
/// Drives a float read by `getter` and written by `setter` to `end` over `duration` seconds.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

}  // namespace Orvik::Tween
