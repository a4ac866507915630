/*
 * Loads small JSON scenes through SceneLoader and checks that physics components get their fields,
 * references and bodies. A loaded document acts as a template: its roots take no part in the
 * simulation until World::Instantiate copies them. The tests read values back from the copies, so
 * they cover both parsing and copying, and then step the world to show that the copies simulate.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

class PhysicsSceneFileTest : public PhysicsTest {
protected:
    // The loader finds components by their type name, so the physics types have to be registered
    // before a document is read. This runs ahead of each test, so registration is repeated within
    // one process.
    void SetUp() override { RegisterPhysicsTypes(); }

    // Copies only the first root into the world. The loaded document is local and ends with this
    // call, so the returned object must stand on its own. A load error is recorded and yields
    // null, which callers check for; malformed JSON throws from parse instead.
    GameObject* Load(const char* text)
    {
        std::string error;
        auto scene = SceneLoader::LoadDocument(nlohmann::json::parse(text), "inline", error);
        EXPECT_TRUE(scene) << error;
        return scene ? GetWorld().Instantiate(*scene->roots.front()) : nullptr;
    }
};

TEST_F(PhysicsSceneFileTest, ScenesAuthorBodiesCollidersWheelsAndJoints)
{
    // Constraints are written once as a name and once as a number, and both forms must be
    // accepted. The wheel names its partner by the id of an object further up the tree.
    GameObject* bike = Load(R"({"objects": [{"id": "bike", "name": "Bike", "position": [0, 2, 0],
        "components": [
            {"type": "Rigidbody", "m_mass": 80, "m_constraints": "FreezeRotation", "m_maxAngularVelocity": 50,
             "m_drag": 0.5},
            {"type": "BoxCollider", "m_size": [0.5, 0.4, 1.8], "m_friction": 0.9}],
        "children": [
            {"id": "wheel", "name": "Wheel", "position": [0, -0.5, 0.8],
             "components": [
                {"type": "CylinderCollider", "m_radius": 0.35, "m_height": 0.1, "m_direction": 0},
                {"type": "Rigidbody", "m_mass": 5, "m_constraints": 96},
                {"type": "HingeJoint", "m_connectedBody": {"ref": "bike"}, "m_axis": [1, 0, 0],
                 "m_useLimits": false}]},
            {"name": "Marker", "tag": "SecondPhase",
             "components": [{"type": "SphereCollider", "m_radius": 0.2, "m_isTrigger": true, "m_center": [0, 1, 0]}]},
            {"name": "Rear", "position": [0, -0.2, -0.8],
             "components": [{"type": "WheelCollider", "m_radius": 0.3,
                             "m_suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.4}}]}]}]})");
    ASSERT_NE(bike, nullptr);
    auto* body = bike->GetComponent<Rigidbody>();
    // Exact comparison is intended: a number from the file must become the same float as the
    // literal here.
    EXPECT_EQ(body->Mass(), 80.0f);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(body->MaxAngularVelocity(), 50.0f);
    EXPECT_EQ(bike->GetComponent<BoxCollider>()->Size(), glm::vec3(0.5f, 0.4f, 1.8f));
    EXPECT_EQ(bike->GetComponent<BoxCollider>()->Friction(), 0.9f);

    // Children keep the order of the file: wheel, marker, rear.
    GameObject* wheel = bike->Children()[0];
    // The 96 in the file must come out as exactly these two flags, leaving the wheel free to turn
    // about X, its hinge axis.
    EXPECT_EQ(wheel->GetComponent<Rigidbody>()->Constraints(),
              RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    auto* hinge = wheel->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->ConnectedBody(), body);  // the copy's reference points into the copy
    auto* marker = bike->Children()[1]->GetComponent<SphereCollider>();
    EXPECT_TRUE(marker->IsTrigger());
    // The marker has no Rigidbody, so its collider belongs to the one on its parent. The wheel, in
    // contrast, has a body of its own.
    EXPECT_EQ(marker->AttachedRigidbody(), body);
    auto* rear = bike->Children()[2]->GetComponent<WheelCollider>();
    EXPECT_EQ(rear->SuspensionSpring().spring, 20000.0f);
    EXPECT_EQ(rear->SuspensionSpring().targetPosition, 0.4f);
    EXPECT_EQ(rear->AttachedRigidbody(), body);

    // One step lets the joint connect and gravity act: the bike started at y = 2 and must now be
    // lower.
    StepPhysics(1);
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_LT(body->Position().y, 2.0f);
}

TEST_F(PhysicsSceneFileTest, TemplatesHaveNoBodiesUntilCopiedIntoTheWorld)
{
    std::string error;
    auto scene = SceneLoader::LoadDocument(nlohmann::json::parse(R"({"objects": [{"name": "Crate", "position": [0, 5, 0],
        "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})"),
                                           "inline", error);
    ASSERT_TRUE(scene) << error;
    // The document already holds a Rigidbody component, yet no body may exist in the physics
    // world.
    EXPECT_TRUE(Physics().Bodies().empty());

    GameObject* first = GetWorld().Instantiate(*scene->roots.front());
    // The given pose replaces the template's position, while the first copy keeps the authored (0,
    // 5, 0).
    GameObject* second = GetWorld().Instantiate(*scene->roots.front(), {3.0f, 5.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    StepPhysics(10);

    // Exactly two: one for each copy and none for the template.
    EXPECT_EQ(Physics().Bodies().size(), 2u);
    EXPECT_LT(first->GetTransform().Position().y, 5.0f);
    EXPECT_NEAR(second->GetTransform().Position().x, 3.0f, 1e-5f);
    // The template's transform must be untouched after its copies have fallen, or later copies
    // would start from the wrong place.
    EXPECT_EQ(scene->roots.front()->GetTransform().Position().y, 5.0f);
}

TEST_F(PhysicsSceneFileTest, CapsulesAndCylindersReadTheirSizeAndAxisAndKeepThemInCopies)
{
    Ground();
    // The rollers share one world, so each new one is placed 3 m further along X to keep clear of
    // the last.
    float x = 0.0f;
    for (const char* type : {"CapsuleCollider", "CylinderCollider"}) {
        SCOPED_TRACE(type);
        // Lying along Z, a round shape of radius 0.3 rests with its centre 0.3 above the ground.
        const std::string text = std::string(R"({"objects": [{"name": "Roller", "position": [)") + std::to_string(x) +
                                 R"(, 1, 0], "components": [{"type": ")" + type +
                                 R"(", "m_radius": 0.3, "m_height": 1.5, "m_direction": 2, "m_friction": 0.2},
                                    {"type": "Rigidbody", "m_constraints": "FreezeRotation"}]}]})";
        GameObject* roller = Load(text.c_str());
        ASSERT_NE(roller, nullptr);
        // Asking for the shared base lets one loop body read both shapes. The type name is checked
        // next because this lookup alone would accept either of them.
        auto* shape = roller->GetComponent<RoundCollider>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Type().name, type);
        EXPECT_EQ(shape->Radius(), 0.3f);
        EXPECT_EQ(shape->Height(), 1.5f);
        EXPECT_EQ(shape->Direction(), 2);
        EXPECT_EQ(shape->Friction(), 0.2f);
        // Long enough for the fall of 0.7 m, which takes about 0.4 s, and for settling.
        StepSeconds(1.5f);
        EXPECT_NEAR(roller->GetTransform().Position().y, 0.3f, 0.02f);
        // Moves the next roller's start position, which is written into its JSON text.
        x += 3.0f;
    }
}

}  // namespace
}  // namespace Engine::Testing
