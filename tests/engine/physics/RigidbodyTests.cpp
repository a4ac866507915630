/*
 * Checks how a Rigidbody moves and how it works with its transform, its colliders and its parents.
 * Many expected values follow from the step of 0.02 s, so tests count steps and compare with the
 * exact discrete result, not the continuous formula. Where something must act on every step, a
 * FixedStepProbe does it. Later tests cover bodies made of child colliders, and what remains when
 * a body is disabled or destroyed.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseToTheTransform)
{
    Rigidbody* ball = Ball("Ball", {0.0f, 10.0f, 0.0f});
    StepSeconds(1.0f);

    // Semi-implicit Euler over 50 steps of 0.02 s: y = 10 - g dt² n(n+1)/2.
    EXPECT_NEAR(ball->GetTransform().Position().y, 10.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
    // The velocity gains 9.81 * 0.02 in each of 50 steps, which adds up to 9.81. The position
    // tolerance above is tight enough to tell this scheme from the continuous 10 - g/2, which lies
    // about 0.1 m higher.
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(ball->Position(), ball->GetTransform().Position());
}

TEST_F(RigidbodyTest, WritingTheTransformMovesTheBodyAndKeepsItsVelocity)
{
    Ground();
    Rigidbody* box = Box("Box", {0.0f, 5.0f, 0.0f});
    box->SetUseGravity(false);
    box->SetVelocity({1.0f, 0.0f, 0.0f});
    // The body is already simulating when its transform is written, so the write has to override a
    // pose that physics itself produced.
    StepPhysics(10);

    box->GetTransform().SetPosition({20.0f, 3.0f, -4.0f});
    StepPhysics(1);

    // The step after the jump starts at the new place and still moves at 1 m/s: 20 + 1 * 0.02 =
    // 20.02.
    EXPECT_NEAR(box->Position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(box->Position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(box->Position().z, -4.0f, 1e-4f);
    EXPECT_NEAR(box->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ParentMovesCarryAChildBodyAlong)
{
    GameObject* rig = headless.Create("Rig");
    Rigidbody* box = Box("Box", {0.0f, 5.0f, 0.0f});
    box->SetUseGravity(false);
    box->GetTransform().SetParent(&rig->GetTransform());
    StepPhysics(2);

    // Only the parent is written. The child's body has to notice that its world position changed
    // and follow, instead of writing its old pose back.
    rig->GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    StepPhysics(2);

    EXPECT_NEAR(box->GetTransform().Position().z, 7.0f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().Position().y, 5.0f, 1e-4f);
}

// The cap is enforced before each step too, so the body never turns faster than the cap, even for one step.
struct SpinCase {
    // Zero means that no cap is set and the default applies.
    float cap;
    float wanted;
    float expected;
};

class SpinCapTest : public PhysicsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinCapTest, MaximumAngularVelocityCapsTheSpinSetEveryStep)
{
    const SpinCase c = GetParam();
    Rigidbody* wheel = Ball("Wheel", {0.0f, 5.0f, 0.0f});
    wheel->SetUseGravity(false);
    // Drag would slow the spin and blur the comparison with the cap.
    wheel->SetAngularDrag(0.0f);
    if (c.cap > 0.0f) wheel->SetMaxAngularVelocity(c.cap);
    auto* probe = wheel->GetGameObject().AddComponent<FixedStepProbe>();
    // The wanted speed is written again on each step, so capping it once would not be enough.
    probe->onFixedUpdate = [&] { wheel->SetAngularVelocity({c.wanted, 0.0f, 0.0f}); };
    StepPhysics(5);

    EXPECT_NEAR(wheel->AngularVelocity().x, c.expected, 1e-3f);
    // Five steps at the capped speed turn the wheel by 5 × 0.02 × cap radians about X.
    const glm::quat q = wheel->Rotation().w < 0.0f ? -wheel->Rotation() : wheel->Rotation();
    // The spin is about X only, so x and w hold the whole turn. The largest case turns 5 * 0.02 *
    // 30 = 3 radians, just under half a turn; with more steps the angle would wrap and the
    // comparison would fail.
    const float turned = 2.0f * std::atan2(q.x, q.w);
    EXPECT_NEAR(turned, 5.0f * 0.02f * c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Caps, SpinCapTest,
                         ::testing::Values(SpinCase{10.0f, 75.0f, 10.0f},   // a wheel capped below the vehicle's 75
                                           SpinCase{0.0f, 75.0f, 7.0f},     // the default cap of 7 rad/s
                                           SpinCase{30.0f, -75.0f, -30.0f}, // backwards
                                           SpinCase{30.0f, 20.0f, 20.0f})); // below the cap: untouched

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurn)
{
    Ground();
    Rigidbody* box = Box("Box", {0.0f, 3.0f, 0.0f});
    box->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // X is frozen and Z is free, so only the 2 m/s along Z may have an effect: 20 steps of 0.02 s
    // give about 0.8 m.
    box->SetVelocity({4.0f, 0.0f, 2.0f});
    box->AddTorque({0.0f, 0.0f, 50.0f}, ForceMode::Impulse);
    StepPhysics(20);

    EXPECT_FLOAT_EQ(box->Position().x, 0.0f);
    EXPECT_GT(box->Position().z, 0.5f);
    EXPECT_LT(box->Position().y, 3.0f);
    // An unturned body has w = 1 or, equally, w = -1.
    EXPECT_NEAR(glm::abs(box->Rotation().w), 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEachStep)
{
    Rigidbody* box = Box("Box", {0.0f, 0.0f, 0.0f});
    box->SetUseGravity(false);
    box->SetDrag(1.0f);
    box->SetVelocity({10.0f, 0.0f, 0.0f});
    StepPhysics(50);

    // Each step divides by 1 + drag * dt = 1.02, which leaves about 3.715 after 50 steps.
    // Exponential decay would give about 3.679, outside the tolerance.
    EXPECT_NEAR(box->Velocity().x, 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies)
{
    Ground();
    Rigidbody* ball = Ball("Ball", {2.0f, 0.5f, 0.0f});
    Rigidbody* pusher = Box("Pusher", {0.0f, 0.5f, 0.0f});
    pusher->SetIsKinematic(true);
    auto* probe = pusher->GetGameObject().AddComponent<FixedStepProbe>();
    // Moving 0.05 per step for 100 steps ends at x = 5. The body is never given a velocity, so the
    // 2.5 m/s expected below must be derived from the motion: 0.05 / 0.02.
    probe->onFixedUpdate = [&] { pusher->GetTransform().Translate({0.05f, 0.0f, 0.0f}); };
    StepSeconds(2.0f);

    EXPECT_NEAR(pusher->GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 0.5f, 1e-6f);
    EXPECT_NEAR(pusher->Velocity().x, 2.5f, 1e-2f);
    // The pusher's front face ends at 5.5, so a ball whose centre is beyond it was pushed and not
    // passed through.
    EXPECT_GT(ball->Position().x, 5.5f);
}

TEST_F(RigidbodyTest, CentreOfMassSetLowRightsATiltedPost)
{
    Ground();
    auto tiltedPost = [&](const std::string& name, float x) {
        // The post is 2 m tall and 0.4 m wide, so it tips over once it leans more than about 11
        // degrees. The start at 25 degrees is well past that.
        Rigidbody* post = Box(name, {x, 1.2f, 0.0f}, {0.4f, 2.0f, 0.4f});
        post->GetTransform().SetEulerAngles({0.0f, 0.0f, 25.0f});
        return post;
    };
    Rigidbody* plain = tiltedPost("Plain", 0.0f);
    Rigidbody* weighted = tiltedPost("Weighted", 5.0f);
    // This lies 0.5 m below the post's bottom face, so leaning raises the centre of mass and
    // gravity turns the post upright again.
    weighted->SetCenterOfMass({0.0f, -1.5f, 0.0f});
    StepSeconds(4.0f);

    // The Y part of the post's up axis is the cosine of its tilt. Rounding can push it slightly
    // past 1, where acos would return NaN, hence the clamp.
    const float plainTilt = glm::degrees(std::acos(glm::clamp((plain->Rotation() * glm::vec3(0, 1, 0)).y, -1.0f, 1.0f)));
    const float weightedTilt = glm::degrees(std::acos(glm::clamp((weighted->Rotation() * glm::vec3(0, 1, 0)).y, -1.0f, 1.0f)));
    EXPECT_GT(plainTilt, 80.0f);
    EXPECT_LT(weightedTilt, 10.0f);
    EXPECT_EQ(weighted->CenterOfMass(), glm::vec3(0.0f, -1.5f, 0.0f));
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithItsCentreOfMassBetweenThem)
{
    GameObject* root = headless.Create("Dumbbell");
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = headless.Create("End", root);
        end->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        end->AddComponent<BoxCollider>();
    }
    // Overlaps the right end box on purpose: both volumes count in full, giving (-1 + 1 + 2) / 4 =
    // 0.5.
    GameObject* heavy = headless.Create("Heavy", root);
    heavy->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    heavy->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 1.0f});
    // Added after the colliders, so the body has to gather shapes that already exist on its
    // children.
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    StepPhysics(1);

    // Volumes 1, 1 and 2 at x = -1, 1 and 1: the centre sits at x = 0.5.
    EXPECT_NEAR(body->CenterOfMass().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->WorldCenterOfMass().x, 0.5f, 1e-4f);
    RaycastHit hit;
    // The ray goes down onto the left box, whose top is at 0.5, so it travels 4.5 m. The hit names
    // the child's collider but the root's body.
    ASSERT_TRUE(Physics().Raycast({-1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(&hit.collider->GetGameObject(), root->Children()[0]);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(RigidbodyTest, InterpolatedMatrixBlendsTheLastTwoStepsForChildrenToo)
{
    Rigidbody* ball = Ball("Ball", {0.0f, 0.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetVelocity({0.0f, 0.0f, 10.0f});
    // The model has no body; it must inherit the blend from its parent.
    GameObject* model = headless.Create("Model", &ball->GetGameObject());
    model->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    StepPhysics(3);

    const glm::mat4 halfway = Physics().InterpolatedMatrix(model->GetTransform(), 0.5f);
    // Column 3 of the matrix is the translation. The last two steps ended at z = 0.4 and 0.6, so
    // halfway is 0.5.
    EXPECT_NEAR(halfway[3].z, 0.5f * (ball->PreviousPosition().z + ball->Position().z), 1e-5f);
    EXPECT_NEAR(halfway[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(ball->Position().z - ball->PreviousPosition().z, 0.2f, 1e-5f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersAsStaticGeometry)
{
    Rigidbody* box = Box("Box", {0.0f, 0.0f, 0.0f});
    box->SetVelocity({0.0f, 3.0f, 0.0f});
    StepPhysics(1);
    box->SetEnabled(false);
    StepPhysics(10);

    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    // The ray still finds the box's collider, but it no longer belongs to a body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    const float y = box->GetTransform().Position().y;
    box->SetEnabled(true);
    StepPhysics(1);
    // Had the velocity been lost, gravity would have pulled the box below y in this step.
    EXPECT_GT(box->Position().y, y);  // it keeps the velocity it had
}

TEST_F(RigidbodyTest, PartsOutliveTheirBodyAndNeverReachTheBodyThatTakesItsPlace)
{
    // A floating rig with a collider and a wheel on children; its body goes at once, mid-frame.
    Rigidbody* rig = Box("Rig", {0.0f, 5.0f, 0.0f});
    rig->SetUseGravity(false);
    GameObject* part = headless.Create("Part", &rig->GetGameObject());
    part->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto* partCollider = part->AddComponent<BoxCollider>();
    auto* wheel = headless.Create("Wheel", &rig->GetGameObject())->AddComponent<WheelCollider>();
    wheel->SetMotorTorque(500.0f);
    Ground();
    StepPhysics(2);
    // Confirms that the part really belonged to the rig, or the checks after the destruction would
    // prove nothing.
    ASSERT_EQ(partCollider->AttachedRigidbody(), rig);

    // Destroys the component only; its game object and children live on. The rig pointer is
    // invalid from here.
    GetWorld().DestroyImmediate(rig);
    // A new body takes the place the rig's had in the physics world.
    Rigidbody* other = Box("Other", {20.0f, 5.0f, 0.0f});
    other->SetUseGravity(false);
    StepPhysics(5);

    EXPECT_EQ(partCollider->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray is long enough to reach the ground, so a missing part would show up as a hit on the
    // wrong collider.
    ASSERT_TRUE(Physics().Raycast({2.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(hit.collider, partCollider) << "the part stays where it was, as static geometry";
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
    // The other body is its own box only, and no wheel pushes it.
    EXPECT_FALSE(Physics().Raycast({22.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.9f, hit));
    // Exact zeros are expected: with no gravity and no contact, any change would come from the
    // orphaned wheel or collider.
    EXPECT_EQ(other->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(other->Position(), glm::vec3(20.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace Engine::Testing
