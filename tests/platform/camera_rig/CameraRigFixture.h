/*
 * Gives the camera rig tests a headless world whose main camera is driven by a brain. Tests add
 * virtual cameras, step the world and compare the resulting view with a tolerance. Blending is off
 * at the start, so a newly chosen camera takes over in one step.
 */
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "platform/camera_rig/CameraBrain.h"
#include "platform/camera_rig/CameraRigSystem.h"
#include "platform/camera_rig/VirtualCamera.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::CameraRig::Testing {

/// A world with the real camera and its brain (cuts unless a test sets a blend).
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() { brain->SetDefaultBlend(0.0f); }

    /// A virtual camera standing at `position`, active or not.
    VirtualCamera* Camera(const std::string& name, const glm::vec3& position, bool active = true)
    {
        Engine::GameObject* object = world.Create(name);
        object->GetTransform().SetPosition(position);
        // Position and active state are set before the component is added, so it starts with both.
        // Active cameras are therefore activated in the order they are created.
        object->SetActive(active);
        return object->AddComponent<VirtualCamera>();
    }

    glm::vec3 View() const { return mainCamera->GetTransform().Position(); }

    // Members initialise in this order: the camera needs the world, the brain needs the camera,
    // and the constructor body needs the brain.
    Engine::Testing::HeadlessWorld world;
    Engine::GameObject* mainCamera = world.Create("Main Camera");
    CameraBrain* brain = mainCamera->AddComponent<CameraBrain>();
};

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f)
{
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

}  // namespace Orvik::CameraRig::Testing
