/*
 * Drops, bounces and slides bodies on static ground to check that each collider's size, axis,
 * centre, friction and bounciness reach the simulation. Scenes are built with the fixture's
 * helpers, stepped for a fixed simulated time and judged by where the bodies end up. Tolerances of
 * a centimetre or two leave room for contact settling.
 */
#include <functional>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using ColliderTest = PhysicsTest;

// Each shape, dropped flat on the ground, comes to rest with its centre this high.
struct RestCase {
    const char* name;
    // Called once the object has been placed and before it gets its Rigidbody, so it may also
    // change the transform's scale.
    std::function<void(GameObject&)> addShape;
    // Height of the object's origin above the ground, which differs from the shape's middle when
    // the collider has an offset centre.
    float restHeight;
};

class RestingHeightTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// Starting 0.3 m above the expected height makes the shape really fall and land. A shape that is
// too large or too small then settles at the wrong height.
TEST_P(RestingHeightTest, ShapeRestsOnTheGroundAtItsSize)
{
    Ground();
    GameObject* object = headless.Create(GetParam().name);
    object->GetTransform().SetPosition({0.0f, GetParam().restHeight + 0.3f, 0.0f});
    GetParam().addShape(*object);
    // Without frozen rotation a tall or round shape could topple or roll, and its height would no
    // longer measure the dimension under test.
    object->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    StepSeconds(2.0f);

    EXPECT_NEAR(object->GetTransform().Position().y, GetParam().restHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingHeightTest,
    ::testing::Values(
        RestCase{"Box", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.0f}); }, 0.3f},
        RestCase{"ScaledBox",
                 [](GameObject& o) {
                     // The box keeps its default size, so the rest height of 1.0 comes from the
                     // scale: half of 1 * 2.
                     o.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
                     o.AddComponent<BoxCollider>();
                 },
                 1.0f},
        RestCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.25f); }, 0.25f},
        RestCase{"UprightCapsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 1.0f},
        RestCase{"LyingCapsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(2); }, 0.5f},
        RestCase{"UprightCylinder", [](GameObject& o) { o.AddComponent<CylinderCollider>()->SetHeight(0.5f); }, 0.25f},
        RestCase{"WheelCylinder",
                 [](GameObject& o) {
                     // With the axis along X the cylinder stands on its curved side, so the radius
                     // of 0.4 sets the height and not half the length, 0.1.
                     auto* c = o.AddComponent<CylinderCollider>();
                     c->SetDirection(0);
                     c->SetRadius(0.4f);
                     c->SetHeight(0.2f);
                 },
                 0.4f},
        RestCase{"OffsetBox",
                 [](GameObject& o) {
                     auto* c = o.AddComponent<BoxCollider>();
                     // The box's middle lies 0.5 below the origin and its bottom another 0.5
                     // lower, so the origin rests at 1.0.
                     c->SetCenter({0.0f, -0.5f, 0.0f});
                 },
                 1.0f}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, TriangleMeshGroundCarriesBodies)
{
    GameObject* track = headless.Create("Track");
    auto* mesh = track->AddComponent<MeshCollider>();
    // Both triangles are wound so that their normals point up, towards the falling ball: the edges
    // 0-2 and 0-1 have a cross product along +Y.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    Rigidbody* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    StepSeconds(2.0f);

    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, MeshTrianglesWithBadIndicesAreSkippedWithAWarning)
{
    GameObject* track = headless.Create("Track");
    // The third triangle names vertex 7 of a mesh with vertices 0 to 3. Only that triangle may be
    // dropped; the first two must still carry the ball.
    track->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                 {0, 2, 1, 0, 3, 2, 0, 7, 1});
    Rigidbody* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    StepSeconds(1.0f);

    EXPECT_EQ(headless.Log().Count("MeshCollider on \"Track\" skipped 1 of 3 triangles: indices outside its 4 vertices"), 1);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, BouncinessIsTheMeanOfBothColliders)
{
    GameObject* ground = Ground();
    ground->GetComponent<BoxCollider>()->SetBounciness(1.0f);
    Rigidbody* bouncy = Ball("Bouncy", {0.0f, 3.0f, 0.0f});
    bouncy->GetComponent<SphereCollider>()->SetBounciness(1.0f);
    Rigidbody* dull = Ball("Dull", {3.0f, 3.0f, 0.0f});
    dull->GetComponent<SphereCollider>()->SetBounciness(0.0f);
    float bouncyPeak = 0.0f, dullPeak = 0.0f;
    StepSeconds(0.8f);  // both land at about 0.7 s
    // Peaks are recorded only after landing, or the drop itself would count as the peak. These 60
    // steps last 1.2 s, enough for a full bounce, which needs about 0.7 s to reach its top.
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        bouncyPeak = std::max(bouncyPeak, bouncy->Position().y);
        dullPeak = std::max(dullPeak, dull->Position().y);
    }
    EXPECT_GT(bouncyPeak, 2.5f);                      // 1 with 1: almost back to the drop height
    EXPECT_GT(dullPeak, 0.9f);                        // 0 with 1: a half bounce
    EXPECT_LT(dullPeak, 2.0f);
}

TEST_F(ColliderTest, FrictionDecidesWhetherABoxSlidesDownASlope)
{
    GameObject* slope = headless.Create("Slope");
    // A positive turn about Z lifts the +X end, so downhill is -X.
    slope->GetTransform().SetEulerAngles({0.0f, 0.0f, 20.0f});
    auto* surface = slope->AddComponent<BoxCollider>();
    surface->SetSize({20.0f, 1.0f, 4.0f});
    surface->SetFriction(0.5f);
    auto boxOnSlope = [&](const std::string& name, float z, float friction) {
        Rigidbody* box = Box(name, {0.0f, 1.1f, z}, {0.5f, 0.5f, 0.5f});
        // The same tilt as the slope lets the box land flat on its face rather than on an edge.
        box->GetTransform().SetEulerAngles({0.0f, 0.0f, 20.0f});
        box->GetComponent<BoxCollider>()->SetFriction(friction);
        return box;
    };
    Rigidbody* grippy = boxOnSlope("Grippy", -1.0f, 1.0f);     // mean 0.75 > tan 20° = 0.36: holds
    Rigidbody* slippery = boxOnSlope("Slippery", 1.0f, 0.0f);  // mean 0.25: slides down, towards -X
    StepSeconds(1.0f);
    // Taken after a second so that the short drop onto the slope and the settling don't count as
    // sliding.
    const glm::vec3 held = grippy->Position();
    StepSeconds(1.0f);

    EXPECT_NEAR(glm::length(grippy->Position() - held), 0.0f, 0.01f);
    EXPECT_LT(slippery->Position().x, -1.0f);
}

}  // namespace
}  // namespace Engine::Testing
