#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {

/// Calls a function in every FixedUpdate (a stand-in for game components that drive bodies).
class FixedStepProbe : public Component {
public:
    std::function<void()> onFixedUpdate;

protected:
    void FixedUpdate() override
    {
        if (onFixedUpdate) onFixedUpdate();
    }
};

/// A headless world with helpers to build physics scenes and step them by physics steps.
class PhysicsTest : public ::testing::Test {
protected:
    HeadlessWorld headless;

    World& GetWorld() { return headless.GetWorld(); }
    PhysicsWorld& Physics() { return GetWorld().System<PhysicsWorld>(); }

    /// A static 100 x 1 x 100 box whose top face is at height `top`.
    GameObject* Ground(float top = 0.0f)
    {
        GameObject* ground = headless.Create("Ground");
        ground->GetTransform().SetPosition({0.0f, top - 0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        return ground;
    }

    /// A dynamic box body of `size` at `position`.
    Rigidbody* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f)
    {
        GameObject* object = headless.Create(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    /// A dynamic ball body of `radius` at `position`.
    Rigidbody* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f, float mass = 1.0f)
    {
        GameObject* object = headless.Create(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<SphereCollider>()->SetRadius(radius);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    /// Runs frames of 1/60 s until `steps` more physics steps have run (at most 100000 frames).
    void StepPhysics(int steps)
    {
        const std::uint64_t target = Physics().StepCount() + static_cast<std::uint64_t>(steps);
        for (int frame = 0; frame < 100000 && Physics().StepCount() < target; ++frame) headless.Step();
    }

    /// Runs `seconds` of scaled time in physics steps of 0.02 s.
    void StepSeconds(float seconds) { StepPhysics(static_cast<int>(seconds / Time::FixedDeltaTime + 0.5f)); }
};

}  // namespace Engine::Testing
