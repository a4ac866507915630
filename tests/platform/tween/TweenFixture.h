#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::Tween::Testing {

/// A headless world with one object to tween.
class TweenTest : public ::testing::Test {
protected:
    Engine::Testing::HeadlessWorld world;
    Engine::GameObject* object = world.Create("Target");
    Engine::Transform& transform = object->GetTransform();
};

/// Runs a callback in its Update, once, so that tests can start tweens at the game code's point of the frame.
class UpdateHook final : public Engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override
    {
        if (auto callback = std::exchange(onUpdate, nullptr)) callback();
    }
};

inline ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b)
{
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << glm::degrees(glm::angle(glm::inverse(a) * b))
                                         << " degrees";
}

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

}  // namespace Orvik::Tween::Testing
