/*
 * Checks which virtual camera the brain selects and how the main camera travels to it. Tests place
 * cameras with the fixture, switch them on or off, advance the world and then read the active
 * camera and the view, since a change is only looked for after a step. The choice tests keep the
 * fixture's cuts, so the view arrives within the step, while the blend tests set a duration of one
 * second. The suite aliases name the same fixture class and only group the tests.
 */
#include "tests/platform/camera_rig/CameraRigFixture.h"

namespace Orvik::CameraRig::Testing {
namespace {

using CameraBrainChoice = CameraRigTest;
using CameraBrainBlend = CameraRigTest;

TEST_F(CameraBrainChoice, MostRecentlyActivatedLiveCameraTakesTheView)
{
    // The phase controller's camera list: entry 0 starts active; 1 and 2 are activated, never deactivated.
    VirtualCamera* ride = Camera("Ride", {0, 0, 0});
    VirtualCamera* stunt = Camera("Stunt", {10, 0, 0}, false);
    VirtualCamera* third = Camera("Third", {20, 0, 0}, false);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), ride);
    EXPECT_TRUE(Near(View(), {0, 0, 0}));

    stunt->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), stunt);
    EXPECT_TRUE(Near(View(), {10, 0, 0}));

    third->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), third);

    // Activating an already active camera again changes nothing; a deactivated one gives the view back.
    stunt->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), third);
    // With the newest camera gone, the choice falls to the most recently activated of those still
    // live, so Stunt comes before Ride.
    third->GetGameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), stunt);
    // Switching the component off and on counts as a new activation, even with no step in between.
    // That moves Ride from the oldest place to the newest.
    ride->SetEnabled(false);
    ride->SetEnabled(true);
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), ride);
    EXPECT_TRUE(Near(View(), {0, 0, 0}));
}

TEST_F(CameraBrainChoice, HigherPriorityWinsOverRecency)
{
    VirtualCamera* important = Camera("Important", {5, 0, 0});
    important->SetPriority(20);
    // This one is activated last and keeps the default priority, so recency alone would pick it.
    Camera("Later", {9, 0, 0});
    world.Step();
    EXPECT_EQ(brain->ActiveCamera(), important);
}

TEST_F(CameraBrainChoice, DestroyedCameraHandsTheViewOnAndNoCameraLeavesTheViewAlone)
{
    VirtualCamera* first = Camera("First", {1, 0, 0});
    VirtualCamera* second = Camera("Second", {2, 0, 0});
    world.Step();
    // The second camera's pointer must not be used after this. Two steps are allowed, so the test
    // doesn't fix the frame in which the view changes hands.
    Engine::Destroy(&second->GetGameObject());
    world.Step(2);
    EXPECT_EQ(brain->ActiveCamera(), first);
    first->GetGameObject().SetActive(false);
    world.Step();
    EXPECT_TRUE(Near(View(), {1, 0, 0}));
}

// The frame count is 0.5 s / timeScale * 60: 30 at normal speed and 60 at half speed.
struct BlendCase {
    float timeScale;
    int framesPerHalf;  // half of a 1 s blend, at 60 frames per second
};

class CameraBrainBlendTiming : public CameraRigTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBrainBlendTiming, BlendEasesFromTheOldCameraToTheNewOverScaledTime)
{
    brain->SetDefaultBlend(1.0f);
    Camera("From", {0, 0, 0});
    VirtualCamera* to = Camera("To", {10, 0, 0}, false);
    to->GetTransform().SetEulerAngles({0, 90, 0});
    Engine::Time::SetTimeScale(GetParam().timeScale);
    world.Step();  // the first camera is a cut
    EXPECT_FALSE(brain->IsBlending());

    to->GetGameObject().SetActive(true);
    // The step that notices the new camera starts the blend at progress 0, so the view hasn't
    // moved yet. Counting begins with the next step: at normal speed 30 more reach 30/60, 29 more
    // reach 59/60, still blending, and the last one completes it.
    world.Step();
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(View(), {0, 0, 0}));
    world.Step(GetParam().framesPerHalf);
    EXPECT_TRUE(Near(View(), {5, 0, 0}));
    EXPECT_NEAR(mainCamera->GetTransform().EulerAngles().y, 45.0f, 0.05f);
    world.Step(GetParam().framesPerHalf - 1);
    EXPECT_TRUE(brain->IsBlending());
    world.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(View(), {10, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CameraBrainBlendTiming,
                         ::testing::Values(BlendCase{1.0f, 30},   // normal speed
                                           BlendCase{0.5f, 60}),  // slow motion stretches the blend
                         [](const auto& info) { return info.param.timeScale == 1.0f ? "Normal" : "Half"; });

TEST_F(CameraBrainBlend, BlendTracksAMovingSourceAndAChangeMidBlendDoesNotJump)
{
    brain->SetDefaultBlend(1.0f);
    VirtualCamera* from = Camera("From", {0, 0, 0});
    VirtualCamera* to = Camera("To", {10, 0, 0}, false);
    VirtualCamera* other = Camera("Other", {0, 0, 40}, false);
    world.Step();
    to->GetGameObject().SetActive(true);
    world.Step(31);  // half way
    // The next step brings progress to 31/60. The expected 0.5 is -10 + 20 * 0.525, so the eased
    // weight is 0.525; a linear weight of 0.517 would give 0.33 and fail.
    from->GetTransform().SetPosition({-10, 0, 0});
    world.Step();
    EXPECT_NEAR(View().x, 0.5f, 0.01f);  // the source moved to -10 and the view follows it (a snapshot gives 5.25)

    const glm::vec3 before = View();
    other->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_TRUE(Near(View(), before));  // the new blend starts from the view as it was
    // The previous step was the new blend's progress 0, so these 60 frames are its full second.
    world.Step(60);
    EXPECT_TRUE(Near(View(), {0, 0, 40}));
}

}  // namespace
}  // namespace Orvik::CameraRig::Testing
