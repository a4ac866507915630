#include <vector>

#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

// A frame of 1/60 s at normal speed, then one second of frames at the time scale under test: the steps
// are the 0.02 s boundaries passed in (1/60 + time scale) seconds of scaled time.
struct ScaleCase {
    float timeScale;
    std::uint64_t steps;
};

class TimeScaleStepsTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleStepsTest, PhysicsStepsFollowScaledTime)
{
    Rigidbody* ball = Ball("Ball", {0.0f, 10.0f, 0.0f});
    headless.Step();
    const std::uint64_t before = Physics().StepCount();
    const float heightBefore = ball->Position().y;
    Time::SetTimeScale(GetParam().timeScale);
    headless.Step(60);

    EXPECT_EQ(Physics().StepCount() - before, GetParam().steps);
    if (GetParam().steps == 0) {
        EXPECT_EQ(ball->Position().y, heightBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleStepsTest,
                         ::testing::Values(ScaleCase{1.0f, 50},    // normal speed
                                           ScaleCase{0.5f, 25},    // half as many
                                           ScaleCase{0.15f, 8},    // the tutorial's slow motion
                                           ScaleCase{0.0f, 0}));   // frozen: none at all

TEST(PhysicsInterpolation, SlowMotionMovesTheDrawnPoseEveryFrameBetweenSteps)
{
    HeadlessWorld headless;
    GameObject* object = headless.Create("Ball");
    object->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    object->AddComponent<SphereCollider>();
    auto* ball = object->AddComponent<Rigidbody>();
    ball->SetUseGravity(false);
    ball->SetVelocity({0.0f, -1.0f, 0.0f});
    headless.Step(6);
    Time::SetTimeScale(0.15f);

    std::vector<float> drawn;
    int transformChanges = 0;
    float lastTransform = object->GetTransform().Position().y;
    for (int frame = 0; frame < 40; ++frame) {
        headless.Step();
        drawn.push_back(ball->InterpolatedPosition(headless.GetWorld().PhysicsInterpolation()).y);
        if (object->GetTransform().Position().y != lastTransform) ++transformChanges;
        lastTransform = object->GetTransform().Position().y;
    }
    // The transform jumps only when a step runs (every 8 frames or so), the drawn pose moves every frame.
    EXPECT_LE(transformChanges, 6);
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_LT(drawn[i], drawn[i - 1]) << "frame " << i;
}

}  // namespace
}  // namespace Engine::Testing
