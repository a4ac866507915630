/*
 * Runs one mixed scene for 150 physics steps twice and demands the same poses down to the last
 * bit. One test repeats it in a new world, the other reloads it in the same world, where state
 * left over from the first run would show. Both go through BuildPile, step by physics steps and
 * compare flat lists of floats from Poses.
 */
#include <cstring>
#include <vector>

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

/// A pile of boxes and balls, a hinged pendulum and a driven car on wheel colliders.
void BuildPile(World& world)
{
    GameObject* ground = world.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    // Integer division makes eight layers of three: piece 23 has column 2 and layer 7, so it
    // starts at x = 0.6, y = 8.3, z = 0.2. The close columns and differing turns force many
    // contacts, where a change in solving order would show.
    for (int i = 0; i < 24; ++i) {
        GameObject* o = world.CreateGameObject("Piece");
        o->GetTransform().SetPosition({0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i / 3), 0.2f * static_cast<float>(i % 2)});
        o->GetTransform().SetEulerAngles({7.0f * static_cast<float>(i), 0.0f, 11.0f * static_cast<float>(i)});
        if (i % 2) o->AddComponent<SphereCollider>();
        else o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
    }
    GameObject* bob = world.CreateGameObject("Bob");
    bob->GetTransform().SetPosition({5.0f, 4.0f, 0.0f});
    bob->AddComponent<SphereCollider>()->SetRadius(0.2f);
    bob->AddComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 3.0f});
    // No connected body is set, so the bob swings from a fixed world point 2 m above it, (5, 6,
    // 0).
    bob->AddComponent<HingeJoint>()->SetAnchor({0.0f, 2.0f, 0.0f});

    GameObject* car = world.CreateGameObject("Car");
    car->GetTransform().SetPosition({-8.0f, 1.0f, 0.0f});
    car->AddComponent<BoxCollider>()->SetSize({1.6f, 0.5f, 3.6f});
    car->AddComponent<Rigidbody>()->SetMass(800.0f);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.3f, 1.3f}) {
            GameObject* w = world.CreateGameObject("Wheel", car);
            w->GetTransform().SetLocalPosition({x, -0.25f, z});
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            // The two wheels at z = -1.3 drive and the two at z = 1.3 steer, so the car follows a
            // curve.
            wheel->SetMotorTorque(z < 0.0f ? 300.0f : 0.0f);
            wheel->SetSteerAngle(z > 0.0f ? 10.0f : 0.0f);
        }
}

/// Every object's world position and rotation, as raw floats.
std::vector<float> Poses(World& world)
{
    std::vector<float> out;
    // The order of the objects is part of the comparison, since values are matched by index. The
    // 31 objects from BuildPile contribute 7 floats each, 217 in all.
    for (GameObject* o : world.Objects()) {
        const glm::vec3 p = o->GetTransform().Position();
        const glm::quat r = o->GetTransform().Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return out;
}

// Counts physics steps, not frames, because a frame need not contain one. The target is relative
// to the current count, so it also works after a reload in a world that has already been stepped.
void StepPhysics(HeadlessWorld& headless, int steps)
{
    PhysicsWorld& physics = headless.GetWorld().System<PhysicsWorld>();
    const std::uint64_t target = physics.StepCount() + static_cast<std::uint64_t>(steps);
    while (physics.StepCount() < target) headless.Step();
}

// The world is destroyed on return, so two calls can share nothing but process-wide state.
std::vector<float> RunFreshWorld()
{
    HeadlessWorld headless;
    BuildPile(headless.GetWorld());
    StepPhysics(headless, 150);
    return Poses(headless.GetWorld());
}

bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b)
{
    // Sizes are compared first so that memcmp stays inside both buffers. Comparing bytes is
    // stricter than ==: 0.0 and -0.0 count as different.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneGiveBitIdenticalPoses)
{
    const std::vector<float> first = RunFreshWorld();
    const std::vector<float> second = RunFreshWorld();

    // Two empty lists would pass as identical.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(BitIdentical(first, second));
}

TEST(PhysicsDeterminism, ReloadingTheSceneReplaysItExactly)
{
    HeadlessWorld headless;
    headless.GetWorld().RegisterScene("Pile", &BuildPile);
    ASSERT_TRUE(headless.LoadScene("Pile"));
    StepPhysics(headless, 150);
    // Poses are copied out as plain numbers before the reload replaces the objects they came from.
    const std::vector<float> first = Poses(headless.GetWorld());

    ASSERT_TRUE(headless.LoadScene("Pile"));
    StepPhysics(headless, 150);
    const std::vector<float> second = Poses(headless.GetWorld());

    EXPECT_TRUE(BitIdentical(first, second));
}

}  // namespace
}  // namespace Engine::Testing
