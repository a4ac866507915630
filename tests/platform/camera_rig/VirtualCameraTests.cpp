/*
 * Checks how a virtual camera places and aims itself from its follow and look-at targets. Each
 * test has a single virtual camera, so after a step the main camera's view shows where that camera
 * stands. Targets and damping are set before the first step, because activation puts the camera
 * straight into place and only later moves are damped. The last test reads the same setup from
 * scene text.
 */
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/platform/camera_rig/CameraRigFixture.h"

namespace Orvik::CameraRig::Testing {
namespace {

using VirtualCameraTargets = CameraRigTest;

TEST_F(VirtualCameraTargets, FollowsWithOffsetAndLooksAtItsTarget)
{
    Engine::GameObject* bike = world.Create("Bike");
    bike->GetTransform().SetPosition({0, 0, 50});
    VirtualCamera* camera = Camera("Chase", {0, 0, 0});
    camera->SetFollow(&bike->GetTransform());
    camera->SetLookAt(&bike->GetTransform());
    // Each offset is added to its target's position. The camera stands at (0, 0, 50) + (0, 3, -6)
    // = (0, 3, 44) and aims at (0, 1, 50), so it looks slightly down. With both dampings at 0, a
    // moved target is matched within one step.
    camera->SetFollowOffset({0, 3, -6});
    camera->SetLookAtOffset({0, 1, 0});
    camera->SetFollowDamping(0.0f);
    camera->SetLookAtDamping(0.0f);
    world.Step();
    EXPECT_TRUE(Near(View(), {0, 3, 44}));
    const glm::vec3 aim = glm::normalize(glm::vec3(0, 1, 50) - glm::vec3(0, 3, 44));
    EXPECT_TRUE(Near(mainCamera->GetTransform().Forward(), aim, 1e-4f));

    // Targets moved in LateUpdate are still seen: the rig runs after it.
    bike->GetTransform().SetPosition({0, 0, 60});
    world.Step();
    EXPECT_TRUE(Near(View(), {0, 3, 54}));
}

TEST_F(VirtualCameraTargets, RetargetedCameraTurnsToTheNewTargetWithDamping)
{
    // The bike's defeat: every camera of its list follows and looks at the rag doll's camera target.
    Engine::GameObject* rider = world.Create("Rider");
    Engine::GameObject* ragdoll = world.Create("RagdollTarget");
    ragdoll->GetTransform().SetPosition({20, 0, 0});
    VirtualCamera* camera = Camera("Stunt", {0, 0, 0});
    camera->SetFollow(&rider->GetTransform());
    camera->SetLookAt(&rider->GetTransform());
    camera->SetFollowDamping(0.5f);
    camera->SetLookAtDamping(0.5f);
    // No follow offset is set here, so the result shows the default: 10 units behind the target
    // along z.
    world.Step();
    EXPECT_TRUE(Near(View(), {0, 0, -10}));  // activation jumps, whatever the damping

    camera->SetFollow(&ragdoll->GetTransform());
    camera->SetLookAt(&ragdoll->GetTransform());
    EXPECT_EQ(camera->Follow(), &ragdoll->GetTransform());
    world.Step();
    const float firstStep = View().x;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 20.0f);  // damped, not a jump
    // Together with the step above this makes 30 frames, or 0.5 s. One percent of the 20 unit gap
    // is 0.2, which is the tolerance used, plus a small margin.
    world.Step(29);               // 0.5 s of damping closes 99% of the gap
    EXPECT_NEAR(View().x, 20.0f, 0.2f + 1e-3f);
    // Another second is two more damping times, each leaving about 1% of the rest: 0.2 shrinks to
    // about 0.00002, well inside the default tolerance.
    world.Step(60);
    EXPECT_TRUE(Near(View(), {20, 0, -10}));
    EXPECT_TRUE(Near(mainCamera->GetTransform().Forward(), {0, 0, 1}, 1e-3f));
}

TEST_F(VirtualCameraTargets, DestroyedTargetLeavesTheCameraWhereItIs)
{
    Engine::GameObject* target = world.Create("Target");
    target->GetTransform().SetPosition({3, 0, 0});
    VirtualCamera* camera = Camera("Chase", {0, 0, 0});
    camera->SetFollow(&target->GetTransform());
    camera->SetLookAt(&target->GetTransform());
    world.Step();
    Engine::Destroy(target);
    world.Step(3);
    // The destroyed target must read as null and not as a dangling pointer. The view keeps its
    // last place, the target's x of 3 plus the default offset.
    EXPECT_EQ(camera->Follow(), nullptr);
    EXPECT_TRUE(Near(View(), {3, 0, -10}));
}

TEST_F(VirtualCameraTargets, TimeScaleZeroHoldsDampedCameras)
{
    Engine::GameObject* target = world.Create("Target");
    VirtualCamera* camera = Camera("Chase", {0, 0, 0});
    camera->SetFollow(&target->GetTransform());
    // The first step has to come before time is stopped, so that the jump on activation is over.
    // After that no scaled time passes, and 30 frames close none of the 10 unit gap.
    world.Step();
    Engine::Time::SetTimeScale(0.0f);
    target->GetTransform().SetPosition({10, 0, 0});
    world.Step(30);
    EXPECT_TRUE(Near(View(), {0, 0, -10}));
}

// Uses a plain test because the scene brings its own "Main Camera" and brain. The fixture would
// add a second object of that name, and the lookup by name below would be ambiguous.
TEST(VirtualCameraContent, CamerasAndBrainAreReadFromSceneFiles)
{
    Engine::Testing::HeadlessWorld world;
    // The types must be registered before the scene text refers to them by name.
    RegisterCameraRigTypes();
    const nlohmann::json document = nlohmann::json::parse(R"({
      "objects": [{"name": "Level", "children": [
        {"id": "bike", "name": "Bike", "position": [0, 0, 5]},
        {"name": "Main Camera", "components": [{"type": "CameraBrain", "m_defaultBlend": 0}]},
        {"name": "Chase", "components": [{"type": "VirtualCamera", "m_follow": {"ref": "bike"}, "m_lookAt": {"ref": "bike"},
          "m_followOffset": [0, 2, -4], "m_followDamping": 0, "m_lookAtDamping": 0, "m_priority": 10}]}
      ]}]
    })");
    std::string error;
    auto scene = Engine::SceneLoader::LoadDocument(document, "scenes/Cameras.json", error);
    ASSERT_TRUE(scene) << error;
    // Camera and bike sit under the same root, so the reference between them can be redirected to
    // the copied bike.
    Engine::GameObject* level = world.GetWorld().Instantiate(*scene->roots.front());
    // The copy follows the copied bike, not the template's.
    level->GetTransform().Find("Bike")->SetPosition({0, 0, 7});
    world.Step();
    Engine::GameObject* camera = world.GetWorld().Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    // The copied bike at z 7 plus the offset (0, 2, -4) gives (0, 2, 3). A camera still tied to
    // the template's bike at z 5 would stand at z 1.
    EXPECT_TRUE(Near(camera->GetTransform().Position(), {0, 2, 3}));
}

}  // namespace
}  // namespace Orvik::CameraRig::Testing
