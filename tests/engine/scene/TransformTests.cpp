/*
 * These tests check how an object's position, rotation and scale combine through its parents, and
 * how world values convert back to local ones. Each test builds a small hierarchy in a headless
 * world, sets placements through the setters and compares what the getters derive with hand-worked
 * numbers. Points and directions are compared per component, rotations by quaternion so that the
 * sign doesn't matter, and Euler angles in degrees with a looser tolerance. One test takes its
 * hierarchy from a JSON document instead, which ties the file format to the same rules.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

// Absolute, per component. The positions here stay within tens of units, where float rounding is
// far smaller than this; angles in degrees pass a larger value of their own.
constexpr float Tolerance = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = Tolerance)
{
    // The comparison is strict and must hold on all three components, so a NaN in any of them
    // fails.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
}

/// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b)
{
    // The dot product of unit quaternions is the cosine of half the angle between them, and abs()
    // folds q and -q together. A limit of 1 - 1e-5 allows a half angle of about 0.0045 rad, so
    // rotations up to roughly half a degree apart count as the same.
    if (std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own world and can
// reuse object names.
class TransformTest : public ::testing::Test {
protected:
    GameObject* Create(const std::string& name, GameObject* parent = nullptr) { return m_headless.Create(name, parent); }
    HeadlessWorld m_headless;
};

TEST_F(TransformTest, ChildPlacementComposesWithItsParents)
{
    GameObject* parent = Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = Create("Child", parent);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    child->GetTransform().SetLocalEulerAngles({90, 0, 0});

    // Scaled to (0, 0, 2), turned to (2, 0, 0), moved by (10, 0, 0).
    EXPECT_TRUE(Near(child->GetTransform().Position(), {12, 0, 0}));
    // Forward pitches down, then the parent's yaw leaves it pointing down.
    EXPECT_TRUE(Near(child->GetTransform().Forward(), {0, -1, 0}));
    // Up pitches to (0, 0, 1), which the parent's yaw then turns to (1, 0, 0). With the order
    // swapped it would end at (0, 0, 1).
    EXPECT_TRUE(Near(child->GetTransform().Up(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->GetTransform().LossyScale(), {2, 2, 2}));
    // The w of 1 makes the matrix's translation count; with 0 only rotation and scale would apply
    // and the origin would stay at zero.
    const glm::vec4 origin = child->GetTransform().LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_TRUE(Near(glm::vec3(origin), {12, 0, 0}));
}

// Parents under which world and local values must convert back and forth exactly.
struct ParentCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    bool withGrandparent;
};

TEST_F(TransformTest, WorldAndLocalValuesRoundTripUnderRotatedScaledParents)
{
    // The rows go from no change to the hard cases: uneven scale, where scaling and rotating can't
    // be swapped, a negative scale that flips handedness, and a chain of two parents.
    const ParentCase cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"moved and turned", {3, -2, 7}, {10, 200, 30}, {1, 1, 1}, false},
        {"uniformly scaled", {1, 2, 3}, {0, 45, 0}, {2.5f, 2.5f, 2.5f}, false},
        {"scaled unevenly", {1, 2, 3}, {30, 60, 90}, {1, 2, 3}, false},
        {"mirrored", {0, 1, 0}, {0, 90, 0}, {-1, 1, 1}, false},
        {"two levels deep", {5, 0, -5}, {15, 25, 35}, {0.5f, 0.5f, 0.5f}, true},
    };
    const glm::vec3 worldPoint(4, 5, -6);
    // These angles are already in [0, 360) with a pitch away from straight up or down, so the same
    // triple can be expected back when it is written as Euler angles below.
    const glm::quat worldRotation = Transform::EulerToQuat({20, 140, 275});
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* top = Create("Top");
        // Without a grandparent, top and parent are the same object, so destroying top at the end
        // of the pass covers both shapes.
        GameObject* parent = c.withGrandparent ? Create("Parent", top) : top;
        if (c.withGrandparent) {
            top->GetTransform().SetLocalPosition({-1, 0, 2});
            top->GetTransform().SetLocalEulerAngles({0, 0, 40});
            top->GetTransform().SetLocalScale({2, 2, 2});
        }
        Transform& p = parent->GetTransform();
        p.SetLocalPosition(c.position);
        p.SetLocalEulerAngles(c.euler);
        p.SetLocalScale(c.scale);
        Transform& t = Create("Child", parent)->GetTransform();

        t.SetPosition(worldPoint);
        EXPECT_TRUE(Near(t.Position(), worldPoint));
        // This ties the stored local position to the parent's space: mapping it out through the
        // parent must give the world point, and mapping the world point in must give it back. A
        // setter and getter that were wrong in the same way would pass the check above but not
        // this one.
        EXPECT_TRUE(Near(p.TransformPoint(t.LocalPosition()), worldPoint));
        EXPECT_TRUE(Near(p.InverseTransformPoint(worldPoint), t.LocalPosition()));
        EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint({1, 1, 1})), {1, 1, 1}));
        t.SetRotation(worldRotation);
        EXPECT_TRUE(SameRotation(t.Rotation(), worldRotation));
        EXPECT_TRUE(Near(t.TransformDirection(t.InverseTransformDirection({0, 0, 1})), {0, 0, 1}));
        t.SetEulerAngles({20, 140, 275});
        EXPECT_TRUE(Near(t.EulerAngles(), {20, 140, 275}, 1e-2f));
        // The hierarchy goes before the next row builds another with the same names. The
        // references p and t are taken anew in each pass and aren't used after this.
        m_headless.GetWorld().DestroyImmediate(top);
    }
}

TEST_F(TransformTest, SetParentKeepsEitherTheWorldOrTheLocalPlacement)
{
    GameObject* a = Create("A");
    a->GetTransform().SetPosition({1, 2, 3});
    a->GetTransform().SetEulerAngles({0, 90, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* b = Create("B");
    b->GetTransform().SetPosition({-4, 0, 8});
    b->GetTransform().SetEulerAngles({0, 0, 45});
    b->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

    GameObject* kept = Create("Kept", a);
    kept->GetTransform().SetLocalPosition({0, 1, 1});
    const glm::vec3 worldPosition = kept->GetTransform().Position();
    const glm::quat worldRotation = kept->GetTransform().Rotation();
    // With true the world placement is held and the local values are recomputed. Kept sits at (3,
    // 4, 3): (0, 1, 1) doubled, turned to (2, 2, 0) and moved by (1, 2, 3).
    kept->GetTransform().SetParent(&b->GetTransform(), true);
    EXPECT_EQ(kept->Parent(), b);
    EXPECT_TRUE(Near(kept->GetTransform().Position(), worldPosition));
    EXPECT_TRUE(SameRotation(kept->GetTransform().Rotation(), worldRotation));
    // Kept had a world scale of 2 under A. B scales by 0.5, so the local scale has to become 4 for
    // the product to stay 2.
    EXPECT_TRUE(Near(kept->GetTransform().LossyScale(), {2, 2, 2}));
    kept->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_TRUE(Near(kept->GetTransform().Position(), worldPosition));
    EXPECT_TRUE(Near(kept->GetTransform().LocalScale(), {2, 2, 2}));

    GameObject* moved = Create("Moved", a);
    moved->GetTransform().SetLocalPosition({0, 1, 1});
    moved->GetTransform().SetLocalEulerAngles({10, 0, 0});
    moved->GetTransform().SetParent(&b->GetTransform(), false);
    EXPECT_TRUE(Near(moved->GetTransform().LocalPosition(), {0, 1, 1}));
    EXPECT_TRUE(Near(moved->GetTransform().LocalEulerAngles(), {10, 0, 0}, 1e-2f));
    // With false the local values are held, so the object jumps to where B puts them: (0, 1, 1)
    // halved, rolled by 45 degrees and moved, about (-4.35, 0.35, 8.5).
    EXPECT_TRUE(Near(moved->GetTransform().Position(), b->GetTransform().TransformPoint({0, 1, 1})));
    // Kept went back to the root above, so Moved is B's one child, and both objects have left A's
    // list.
    EXPECT_EQ(b->Children().size(), 1u);
    EXPECT_TRUE(a->Children().empty());
}

TEST_F(TransformTest, SetParentRefusesCyclesAndFollowsTheNewParentsActivity)
{
    GameObject* root = Create("Root");
    GameObject* child = Create("Child", root);
    EXPECT_THROW(root->GetTransform().SetParent(&child->GetTransform()), AssertionFailure);
    EXPECT_THROW(root->GetTransform().SetParent(&root->GetTransform()), AssertionFailure);
    // A refused call must leave the links as they were on both sides.
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(root->Parent(), nullptr);

    GameObject* hidden = Create("Hidden");
    hidden->SetActive(false);
    child->GetTransform().SetParent(&hidden->GetTransform());
    // The object's own flag is untouched by its parent; only the state derived from its ancestors
    // changes, and it comes back once the hidden parent is gone.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

// Euler angles apply Z, then X, then Y: each row names the axes a rotation must produce.
struct EulerAxesCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 right;
};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY)
{
    // The rows with two angles tell the orders apart. For {90, 90, 0}, pitching first sends
    // forward to (0, -1, 0), where yaw can't move it; yawing first would leave it at (1, 0, 0).
    const EulerAxesCase cases[] = {
        {"none", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"yaw right", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {"pitch down", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}},
        {"roll left", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}},
        {"X before Y: pitched down, the yaw keeps forward down", {90, 90, 0}, {0, -1, 0}, {0, 0, -1}},
        {"Z before X: rolled right vector then pitched to forward", {90, 0, 90}, {0, -1, 0}, {0, 0, 1}},
        {"Z before Y: rolled then yawed", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const EulerAxesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat q = Transform::EulerToQuat(c.euler);
        // Two axes are enough to fix a rotation, since the third follows from them.
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), c.forward));
        EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), c.right));
    }
}

// Angles read back in [0, 360), describing the same rotation.
struct EulerReadCase {
    glm::vec3 written;
    glm::vec3 read;
};

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360)
{
    // Near doesn't wrap, so a zero that came back as 359.99 would fail. The 359.9 row checks the
    // other side: an angle just under a full turn must not snap to 0.
    const EulerReadCase cases[] = {
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, -30, 720}, {0, 330, 0}},
        {{30, 60, 45}, {30, 60, 45}},
        {{0, 359.9f, 0}, {0, 359.9f, 0}},
        {{-360, 720, -1080}, {0, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},    // straight down: the roll folds into the yaw
        {{-90, 30, 0}, {270, 30, 0}},  // straight up
    };
    Transform& t = Create("T")->GetTransform();
    for (const EulerReadCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.written.x << ", " << c.written.y << ", " << c.written.z);
        t.SetLocalEulerAngles(c.written);
        EXPECT_TRUE(Near(t.LocalEulerAngles(), c.read, 2e-2f));
    }

    // The sweep covers 9 * 13 * 5 = 585 combinations, including pitches of 90 and -90, where yaw
    // and roll turn about the same axis. Many triples describe the same rotation, so the angles
    // read are checked only for range and then turned back into a rotation to compare.
    for (float x = -180.0f; x <= 180.0f; x += 45.0f)
        for (float y = -360.0f; y <= 360.0f; y += 60.0f)
            for (float z = 0.0f; z <= 360.0f; z += 75.0f) {
                SCOPED_TRACE(::testing::Message() << x << ", " << y << ", " << z);
                const glm::quat q = Transform::EulerToQuat({x, y, z});
                const glm::vec3 read = Transform::QuatToEuler(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(read[i], 0.0f);
                    EXPECT_LT(read[i], 360.0f);
                }
                EXPECT_TRUE(SameRotation(Transform::EulerToQuat(read), q));
            }
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget)
{
    Transform& t = Create("T")->GetTransform();
    t.SetPosition({1, 1, 1});
    // The last target is straight above, so the view direction is parallel to the world's up axis
    // and up has no natural choice. Only forward is checked in this loop.
    for (const glm::vec3 target : {glm::vec3(1, 1, 10), glm::vec3(-5, 1, 1), glm::vec3(4, 5, -2), glm::vec3(1, 8, 1)}) {
        t.LookAt(target);
        EXPECT_TRUE(Near(t.Forward(), glm::normalize(target - glm::vec3(1, 1, 1))));
    }
    // Back to a level target, where up has one expected answer whatever the previous turns left
    // behind.
    t.LookAt({1, 1, 10});
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
}

TEST_F(TransformTest, FilePlacementIsLocalWithEulerDegrees)
{
    const auto document = nlohmann::json::parse(R"({"objects": [{"name": "Holder", "position": [0, 0, 10], "rotation": [0, 90, 0],
        "scale": [2, 2, 2], "children": [{"name": "Item", "position": [0, 0, 1], "rotation": [0, 0, 90]}]}]})");
    std::string error;
    auto scene = SceneLoader::LoadDocument(document, "inline", error);
    ASSERT_TRUE(scene) << error;
    const GameObject& item = *scene->roots.front()->Children().front();
    // The item's (0, 0, 1) is doubled, yawed to (2, 0, 0) and moved by (0, 0, 10). Read as a world
    // position it would have stayed at (0, 0, 1).
    EXPECT_TRUE(Near(item.GetTransform().Position(), {2, 0, 10}));
    EXPECT_TRUE(Near(item.GetTransform().LocalEulerAngles(), {0, 0, 90}, 1e-2f));
    EXPECT_TRUE(Near(item.GetTransform().Right(), {0, 1, 0}));
    EXPECT_TRUE(Near(item.GetTransform().LossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, VersionCountsPlacementChanges)
{
    Transform& t = Create("T")->GetTransform();
    // Only the difference counts, because creating the object may already have moved the counter.
    const auto before = t.Version();
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalEulerAngles({0, 10, 0});
    t.SetLocalScale({1, 2, 1});
    EXPECT_EQ(t.Version(), before + 3);
    const auto unchanged = t.Version();
    (void)t.Position();
    (void)t.Rotation();
    // Reading derived world values must not count as a change, or code that compares versions
    // would see movement where there is none.
    EXPECT_EQ(t.Version(), unchanged);
}

}  // namespace
}  // namespace Engine::Testing
