#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

/// The driven-wheel rig: a chassis kept upright (a bike's rider would do that) on two wheels hinged about X;
/// the rear wheel's angular velocity is set to (speed, 0, 0) every physics step, as the game's Wheel does.
class WheelDriveTest : public PhysicsTest {
protected:
    Rigidbody* chassis = nullptr;
    Rigidbody* rear = nullptr;
    float speed = 0.0f;

    void SetUp() override
    {
        Ground();
        chassis = Box("Chassis", {0.0f, 0.7f, 0.0f}, {0.6f, 0.3f, 2.0f}, 10.0f);
        chassis->SetConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
        rear = Wheel("RearWheel", -0.9f);
        Wheel("FrontWheel", 0.9f);
        auto* probe = rear->GetGameObject().AddComponent<FixedStepProbe>();
        probe->onFixedUpdate = [this] { rear->SetAngularVelocity({speed, 0.0f, 0.0f}); };
    }

    Rigidbody* Wheel(const std::string& name, float z)
    {
        GameObject* wheel = headless.Create(name, &chassis->GetGameObject());
        wheel->GetTransform().SetPosition({0.0f, 0.4f, z});
        auto* tyre = wheel->AddComponent<CylinderCollider>();
        tyre->SetDirection(0);
        tyre->SetRadius(0.4f);
        tyre->SetHeight(0.2f);
        tyre->SetFriction(1.0f);
        auto* body = wheel->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetMaxAngularVelocity(100.0f);
        auto* axle = wheel->AddComponent<HingeJoint>();
        axle->SetConnectedBody(chassis);
        axle->SetAxis({1.0f, 0.0f, 0.0f});
        return body;
    }
};

TEST_F(WheelDriveTest, WheelSpunAboutXRollsTheVehicleForwardAlongZ)
{
    StepSeconds(0.5f);  // settle on the ground
    speed = 20.0f;
    StepSeconds(3.0f);

    EXPECT_GT(chassis->Position().z, 5.0f);
    EXPECT_NEAR(chassis->Position().x, 0.0f, 0.1f);
    EXPECT_GT(chassis->Velocity().z, 4.0f);
    EXPECT_LE(rear->AngularVelocity().x, 20.0f + 1e-3f);
}

TEST_F(WheelDriveTest, NegativeSpinRollsBackwards)
{
    StepSeconds(0.5f);
    speed = -20.0f;
    StepSeconds(3.0f);

    EXPECT_LT(chassis->Position().z, -5.0f);
}

// On a slope a wheel whose spin is set to zero every step brakes the vehicle; a free one lets it roll.
struct SlopeCase {
    const char* name;
    bool held;
    float minDistance;
    float maxDistance;
};

class WheelOnSlopeTest : public WheelDriveTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(WheelOnSlopeTest, ZeroSpinHoldsTheWheelBackWhereAFreeWheelRolls)
{
    StepSeconds(0.5f);
    const float settled = chassis->Position().z;
    rear->GetGameObject().GetComponent<FixedStepProbe>()->SetEnabled(GetParam().held);
    Physics().SetGravity({0.0f, -9.81f, 2.0f});  // as if the ground tilted down towards +Z
    StepSeconds(2.0f);

    const float rolled = chassis->Position().z - settled;
    EXPECT_GE(rolled, GetParam().minDistance);
    EXPECT_LE(rolled, GetParam().maxDistance);
}

INSTANTIATE_TEST_SUITE_P(Slope, WheelOnSlopeTest,
                         ::testing::Values(SlopeCase{"Held", true, 0.0f, 1.5f},   // the wheel slips, held every step
                                           SlopeCase{"Free", false, 3.0f, 4.0f}), // 2 m/s² for 2 s, less the spin-up
                         [](const ::testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

TEST_F(WheelDriveTest, CapBelowTheWantedSpinSlowsTheVehicle)
{
    StepSeconds(0.5f);
    rear->SetMaxAngularVelocity(5.0f);
    speed = 75.0f;
    StepSeconds(3.0f);

    EXPECT_LE(rear->AngularVelocity().x, 5.0f + 1e-3f);
    EXPECT_GT(rear->AngularVelocity().x, 4.5f);
    EXPECT_LT(chassis->Velocity().z, 5.0f * 0.4f + 0.2f);  // no faster than the capped wheel rolls
    EXPECT_GT(chassis->Position().z, 2.0f);
}

}  // namespace
}  // namespace Engine::Testing
