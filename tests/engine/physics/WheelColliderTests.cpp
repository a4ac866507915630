/*
 * Drives a four-wheeled car on flat ground and checks its suspension, drive, brakes, steering and
 * reported wheel poses. The fixture builds a new car for each test, starting above its resting
 * height, so it first drops onto its springs. Tests set torques and angles, which stay in force
 * until changed, step the world for some seconds and then compare position, velocity and wheel
 * speed with figures worked out by hand. The tolerances leave room for slip and settling.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

/// A 1000 kg car on four wheel colliders, two axles 2.6 m apart, facing +Z.
class WheelColliderTest : public PhysicsTest {
protected:
    Rigidbody* car = nullptr;
    WheelCollider* frontLeft = nullptr;
    WheelCollider* frontRight = nullptr;
    WheelCollider* rearLeft = nullptr;
    WheelCollider* rearRight = nullptr;

    static constexpr float Radius = 0.35f;

    void SetUp() override
    {
        // The car has to exist before the wheels, as AddWheel makes each one a child of it. Facing
        // +Z, left is -X.
        Ground();
        car = Box("Car", {0.0f, 1.0f, 0.0f}, {1.6f, 0.5f, 3.6f}, 1000.0f);
        frontLeft = AddWheel("FrontLeft", {-0.8f, -0.25f, 1.3f});
        frontRight = AddWheel("FrontRight", {0.8f, -0.25f, 1.3f});
        rearLeft = AddWheel("RearLeft", {-0.8f, -0.25f, -1.3f});
        rearRight = AddWheel("RearRight", {0.8f, -0.25f, -1.3f});
    }

    WheelCollider* AddWheel(const std::string& name, const glm::vec3& local)
    {
        GameObject* object = headless.Create(name, &car->GetGameObject());
        object->GetTransform().SetLocalPosition(local);
        auto* wheel = object->AddComponent<WheelCollider>();
        // Only the radius is set, so the spring figures used in the tests below are the collider's
        // own defaults and must change with them.
        wheel->SetRadius(Radius);
        return wheel;
    }

    static void SetAxle(WheelCollider* left, WheelCollider* right, float torque)
    {
        left->SetMotorTorque(torque);
        right->SetMotorTorque(torque);
    }

    // Speed over radius gives rad/s, and 60 / 2π turns that into revolutions per minute: 7 m/s is
    // 20 rad/s, about 191 rpm.
    static float RollingRpm(float speed) { return speed / Radius * 60.0f / glm::two_pi<float>(); }
};

TEST_F(WheelColliderTest, CarRestsOnItsSprings)
{
    StepSeconds(3.0f);

    // Each spring carries a quarter of the weight: 0.15 m (its rest point) + 2452 N / 35000 N/m compressed.
    const float compression = 0.15f + 1000.0f * 9.81f / 4.0f / 35000.0f;
    // From the ground up: the spring length left, the wheel radius, then the 0.25 m from wheel
    // mount to car centre. With 0.22 m of compression this is 0.08 + 0.35 + 0.25 = 0.68 m.
    EXPECT_NEAR(car->Position().y, (0.3f - compression) + Radius + 0.25f, 0.01f);
    EXPECT_TRUE(frontLeft->IsGrounded());
    EXPECT_TRUE(rearRight->IsGrounded());
    // Rules out a car that is only passing through the right height while still bouncing.
    EXPECT_NEAR(car->Velocity().y, 0.0f, 0.01f);
}

TEST_F(WheelColliderTest, WithoutTorqueTheCarStaysPut)
{
    StepSeconds(3.0f);

    EXPECT_NEAR(car->Position().z, 0.0f, 0.01f);
    EXPECT_NEAR(car->Position().x, 0.0f, 0.01f);
}

// Either axle may be the driven one; the other only rolls along.
struct AxleCase {
    const char* name;
    bool rearDriven;
};

// Inherits the car fixture, so each axle case starts with a new car and no torque.
class DrivenAxleTest : public WheelColliderTest, public ::testing::WithParamInterface<AxleCase> {};

TEST_P(DrivenAxleTest, DrivenAxleMovesTheCarWhileTheFreeAxleOnlyRolls)
{
    StepSeconds(3.0f);  // settled (and asleep): the torque must wake it
    WheelCollider* driven[] = {rearLeft, rearRight};
    WheelCollider* free[] = {frontLeft, frontRight};
    // Swaps the two arrays element by element, so the checks below need not know which axle is
    // driven.
    if (!GetParam().rearDriven) std::swap(driven, free);
    SetAxle(driven[0], driven[1], 400.0f);
    StepSeconds(3.0f);

    // 2 × 400 N·m / 0.35 m on 1000 kg: about 2.3 m/s², so some 10 m in 3 s.
    EXPECT_GT(car->Position().z, 7.0f);
    EXPECT_NEAR(car->Position().x, 0.0f, 0.05f);
    EXPECT_EQ(free[0]->MotorTorque(), 0.0f);
    // The tolerance is 5 % of the expected speed, so it grows with the car's speed and needs the
    // car to be moving forward.
    EXPECT_NEAR(free[0]->Rpm(), RollingRpm(car->Velocity().z), 0.05f * RollingRpm(car->Velocity().z));
    EXPECT_NEAR(free[1]->Rpm(), RollingRpm(car->Velocity().z), 0.05f * RollingRpm(car->Velocity().z));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Axles, DrivenAxleTest,
                         ::testing::Values(AxleCase{"RearDriven", true}, AxleCase{"FrontDriven", false}),
                         [](const ::testing::TestParamInfo<AxleCase>& info) { return std::string(info.param.name); });

TEST_F(WheelColliderTest, BrakesStopTheCar)
{
    SetAxle(rearLeft, rearRight, 600.0f);
    StepSeconds(3.0f);
    // Stops the test here if the car never got going, as a car that stands still would pass the
    // braking checks.
    ASSERT_GT(car->Velocity().z, 4.0f);
    // The torque stays until it is set again, so without this the motor would work against the
    // brakes.
    SetAxle(rearLeft, rearRight, 0.0f);
    for (WheelCollider* wheel : {frontLeft, frontRight, rearLeft, rearRight}) wheel->SetBrakeTorque(3000.0f);
    StepSeconds(2.0f);

    EXPECT_NEAR(car->Velocity().z, 0.0f, 0.05f);
    const float stopped = car->Position().z;
    // A further second with the brakes on shows that the car does not creep.
    StepSeconds(1.0f);
    EXPECT_NEAR(car->Position().z, stopped, 0.02f);
}

TEST_F(WheelColliderTest, SteeredFrontWheelsTurnTheCarTowardsPositiveX)
{
    frontLeft->SetSteerAngle(15.0f);
    frontRight->SetSteerAngle(15.0f);
    SetAxle(rearLeft, rearRight, 400.0f);
    StepSeconds(3.0f);

    EXPECT_GT(car->Position().x, 1.0f);
    // An x part of 0.2 in the forward direction is a turn of about 12 degrees.
    EXPECT_GT((car->Rotation() * glm::vec3(0, 0, 1)).x, 0.2f);  // heading turned right
    EXPECT_NEAR(car->Position().y, 0.68f, 0.1f);                 // still on its wheels
}

TEST_F(WheelColliderTest, WheelPoseFollowsSuspensionAndSpin)
{
    SetAxle(rearLeft, rearRight, 400.0f);
    StepSeconds(1.0f);
    glm::vec3 position;
    glm::quat rotation;
    rearLeft->GetWorldPose(position, rotation);
    RaycastHit hit;
    // Must succeed before going on, as the hit's collider is dereferenced below.
    ASSERT_TRUE(rearLeft->GetGroundHit(hit));

    // The wheel's centre sits one radius above its contact point, however far the spring is
    // compressed.
    EXPECT_NEAR(position.y - hit.point.y, Radius, 0.01f);
    EXPECT_EQ(&hit.collider->GetGameObject(), GetWorld().Find("Ground"));
    EXPECT_GT(rearLeft->Rpm(), 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
