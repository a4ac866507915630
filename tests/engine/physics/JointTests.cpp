/*
 * Checks that joints hold what they should hold, stop at their limits and let go when their
 * partner disappears. The limit tests share a fixture that pushes a weightless box with a steady
 * torque until the joint stops it, then read the angle from the body's rotation. The remaining
 * tests let gravity, a push or the loss of a body act on the joint.
 */
#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using JointTest = PhysicsTest;

/// Signed turn of `rotation` about unit `axis` in degrees (for turns that stay about that axis).
float TurnAbout(const glm::quat& rotation, const glm::vec3& axis)
{
    // q and -q are the same rotation; choosing w >= 0 keeps the result within -180 to 180 degrees.
    const glm::quat q = rotation.w < 0.0f ? -rotation : rotation;
    // The vector part along the axis is the sine of half the angle and w its cosine. A 30 degree
    // turn gives about 0.259 and 0.966, so atan2 yields 15 degrees, doubled to 30.
    return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
}

/// A weightless box held at its centre by a joint to the world, turned every step by a torque.
class TorquedJointTest : public PhysicsTest {
protected:
    // Null until Make has run.
    Rigidbody* body = nullptr;
    glm::vec3 torque{0.0f};

    // Must be called before body is used. The joint is returned with its default settings, so the
    // test sets axes and limits before the first step.
    template <class J>
    J* Make()
    {
        body = Box("Limb", {0.0f, 3.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
        body->SetUseGravity(false);
        body->SetMaxAngularVelocity(50.0f);
        auto* probe = body->GetGameObject().AddComponent<FixedStepProbe>();
        // The torque is read through this on every step, so a value assigned after Make still
        // takes effect. It is applied anew each time to keep the body pressed against the limit.
        probe->onFixedUpdate = [this] { body->AddTorque(torque); };
        return body->GetGameObject().AddComponent<J>();
    }
};

// A hinge about X limited to [-10, 30] degrees, pushed either way.
struct HingeCase {
    float torque;
    float expectedAngle;
};

class HingeLimitTest : public TorquedJointTest, public ::testing::WithParamInterface<HingeCase> {};

// The angle is checked twice, as the joint reports it and as measured from the body's pose, so a
// wrong reading in the joint can't hide a wrong pose.
TEST_P(HingeLimitTest, HingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits)
{
    auto* hinge = Make<HingeJoint>();
    hinge->SetAxis({1.0f, 0.0f, 0.0f});
    hinge->SetUseLimits(true);
    hinge->SetLimits(-10.0f, 30.0f);
    torque = {GetParam().torque, 0.3f * GetParam().torque, 0.3f * GetParam().torque};  // off-axis parts are held
    StepSeconds(2.0f);

    EXPECT_NEAR(hinge->Angle(), GetParam().expectedAngle, 2.0f);
    EXPECT_NEAR(TurnAbout(body->Rotation(), {1, 0, 0}), GetParam().expectedAngle, 2.0f);
    // The body's own X axis must still point along world X. A dot product within 0.001 of 1 allows
    // a lean of about 2.5 degrees.
    EXPECT_NEAR(glm::dot(body->Rotation() * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(body->Position() - glm::vec3(0, 3, 0)), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         ::testing::Values(HingeCase{1.0f, 30.0f},     // the upper limit
                                           HingeCase{-1.0f, -10.0f}));  // the lower limit

// A cone-twist joint twisting about X within [-20, 35], swinging 15 degrees about Y (swing 1) and 50 about Z.
struct ConeCase {
    // Each case pushes about a single axis, which is what makes TurnAbout's reading of the
    // rotation valid.
    const char* name;
    glm::vec3 torque;
    glm::vec3 axis;
    float expected;
};

class ConeTwistTest : public TorquedJointTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTwistTest, ConeTwistJointStopsAtEachLimit)
{
    auto* joint = Make<ConfigurableJoint>();
    joint->SetAxis({1.0f, 0.0f, 0.0f});
    // Twist about X and swing about Y leave Z as the second swing axis.
    joint->SetSwingAxis({0.0f, 1.0f, 0.0f});
    joint->SetTwistLimits(-20.0f, 35.0f);
    // One positive number bounds a swing in both directions, so a negative torque about Z stops at
    // -50.
    joint->SetSwingLimits(15.0f, 50.0f);
    torque = GetParam().torque;
    StepSeconds(2.0f);

    EXPECT_NEAR(TurnAbout(body->Rotation(), GetParam().axis), GetParam().expected, 3.0f);
    EXPECT_NEAR(glm::length(body->Position() - glm::vec3(0, 3, 0)), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ConeTwistTest,
    ::testing::Values(ConeCase{"HighTwist", {0.5f, 0, 0}, {1, 0, 0}, 35.0f}, ConeCase{"LowTwist", {-0.5f, 0, 0}, {1, 0, 0}, -20.0f},
                      ConeCase{"Swing1", {0, 0.5f, 0}, {0, 1, 0}, 15.0f}, ConeCase{"Swing2", {0, 0, -0.5f}, {0, 0, 1}, -50.0f}),
    [](const ::testing::TestParamInfo<ConeCase>& info) { return std::string(info.param.name); });

TEST_F(JointTest, FixedJointKeepsTheBodiesTogetherAsTheyFall)
{
    Rigidbody* torso = Box("Torso", {0.0f, 10.0f, 0.0f});
    Rigidbody* head = Ball("Head", {0.3f, 11.0f, 0.0f}, 0.3f);
    head->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(torso);
    // The spin turns the pair while it falls, so the joint has to hold the head's direction as
    // well as its distance.
    torso->SetAngularVelocity({0.0f, 0.0f, 2.0f});
    StepSeconds(1.0f);

    // The offset is turned back into the torso's frame, where it must stay (0.3, 1, 0) however far
    // the pair has rotated.
    const glm::vec3 offset = glm::inverse(torso->Rotation()) * (head->Position() - torso->Position());
    EXPECT_NEAR(glm::length(offset - glm::vec3(0.3f, 1.0f, 0.0f)), 0.0f, 0.02f);
    // Free fall for 1 s covers about 5 m, so the joint must not hold the pair up.
    EXPECT_LT(torso->Position().y, 6.0f);
}

TEST_F(JointTest, JointWithoutConnectedBodyPinsToTheWorld)
{
    Rigidbody* lamp = Box("Lamp", {0.0f, 5.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    auto* hinge = lamp->GetGameObject().AddComponent<HingeJoint>();
    hinge->SetAnchor({0.0f, 1.0f, 0.0f});  // hung from a point 1 m above its centre
    lamp->SetVelocity({0.0f, 0.0f, 2.0f});
    StepSeconds(3.0f);

    // The pivot lies at (0, 6, 0), so the swinging lamp must stay on a circle of radius 1 around
    // it.
    EXPECT_NEAR(glm::length(lamp->Position() - glm::vec3(0.0f, 6.0f, 0.0f)), 1.0f, 0.02f);
    EXPECT_TRUE(hinge->IsConnected());
}

TEST_F(JointTest, JointLetsGoWhileTheConnectedBodyIsAwayAndAfterItIsDestroyed)
{
    Rigidbody* torso = Box("Torso", {0.0f, 5.0f, 0.0f});
    // A kinematic torso ignores gravity, so the arm stays up only as long as the joint holds it.
    torso->SetIsKinematic(true);
    Rigidbody* arm = Box("Arm", {1.2f, 5.0f, 0.0f});
    auto* shoulder = arm->GetGameObject().AddComponent<FixedJoint>();
    shoulder->SetConnectedBody(torso);
    // In the arm's frame this is x = 1.2 - 0.7 = 0.5, on the torso's side face.
    shoulder->SetAnchor({-0.7f, 0.0f, 0.0f});
    StepSeconds(0.5f);
    ASSERT_TRUE(shoulder->IsConnected());
    EXPECT_NEAR(arm->Position().y, 5.0f, 0.05f);

    torso->SetEnabled(false);
    // One step is run before each check, giving the joint the chance to notice that its partner
    // went away or came back.
    StepPhysics(1);
    EXPECT_FALSE(shoulder->IsConnected());
    torso->SetEnabled(true);
    StepPhysics(1);
    EXPECT_TRUE(shoulder->IsConnected());

    // The torso pointer is invalid from here on.
    GetWorld().DestroyImmediate(&torso->GetGameObject());
    StepSeconds(0.5f);
    EXPECT_FALSE(shoulder->IsConnected());
    EXPECT_LT(arm->Position().y, 4.5f);  // falls free instead of hanging from the world
}

}  // namespace
}  // namespace Engine::Testing
