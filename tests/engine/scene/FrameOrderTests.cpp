/*
 * Drives a headless world frame by frame and checks how many physics steps a frame holds and in
 * which order its stages run. Recorder components, a RecordingSystem and the routine below append
 * to one shared hook log, so a single list shows how their calls interleave. The order tests take
 * that list after a Step and compare it whole, so a missing, extra or misplaced call fails. The
 * time tests read the Time functions and the recorder's counters instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/routine/WaitForNextFrame.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/RecordingSystem.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

class FrameOrderTest : public SceneFixture {};

/// Writes "routine" to the hook log once a frame, from the routine pass.
Routine LogEveryFrame()
{
    while (true) {
        // Waiting comes first, so starting the routine logs nothing; its first entry belongs to a
        // frame's routine pass.
        co_await WaitForNextFrame{};
        HookLog().push_back("routine");
    }
}

// Physics steps follow scaled time in 0.02 s steps; the unscaled frame delta is capped at 1/3 s.
struct StepCase {
    const char* name;
    float scale;
    float frameDelta;
    int frames;
    // Whole 0.02 s steps in the scaled, capped total: 60 frames of 1/60 s at half speed make 0.5
    // s, hence 25. One 1 s frame is cut to 1/3 s, which holds 16 steps and leaves about 0.013 s
    // over.
    int expectedSteps;
};

TEST_F(FrameOrderTest, PhysicsStepsFollowScaledTime)
{
    const StepCase cases[] = {
        {"normal speed: five steps every six frames", 1.0f, 1.0f / 60.0f, 60, 50},
        {"half speed", 0.5f, 1.0f / 60.0f, 60, 25},
        {"slow motion", 0.25f, 1.0f / 60.0f, 120, 25},
        {"frozen: no steps at all", 0.0f, 1.0f / 60.0f, 60, 0},
        {"double speed: up to two steps a frame", 2.0f, 1.0f / 60.0f, 60, 100},
        {"a slow frame catches up with several steps", 1.0f, 0.1f, 3, 15},
        {"a hitch is capped at a third of a second", 1.0f, 1.0f, 1, 16},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld headless;
        Recorder* r = headless.Create("X")->AddComponent<Recorder>();
        float fixedDelta = -1.0f;
        bool inFixedStep = false;
        r->actions["FixedUpdate"] = [&](Recorder&) {
            fixedDelta = Time::DeltaTime();
            inFixedStep = Time::InFixedStep();
        };
        Time::SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            headless.GetWorld().Step(c.frameDelta);
            steps += headless.GetWorld().PhysicsStepsLastFrame();
        }
        EXPECT_EQ(steps, c.expectedSteps);
        EXPECT_EQ(r->fixedUpdates, c.expectedSteps);
        EXPECT_EQ(r->updates, c.frames);  // frames run at every scale, frozen ones too
        // The clock must match this row's steps alone, so each new HeadlessWorld has to begin with
        // fixed time at zero.
        EXPECT_NEAR(Time::FixedTime(), 0.02 * c.expectedSteps, 1e-5);
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
            EXPECT_TRUE(inFixedStep);
        }
        HookLog().clear();
    }
}

TEST_F(FrameOrderTest, FrozenTimeGivesZeroDeltaButKeepsFramesRunning)
{
    Recorder* r = CreateRecorded("X");
    Time::SetTimeScale(0.0f);
    float delta = -1.0f;
    r->actions["Update"] = [&](Recorder&) { delta = Time::DeltaTime(); };
    m_headless.Step(3);
    EXPECT_EQ(delta, 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Time::ElapsedTime(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_EQ(r->updates, 3);
}

TEST_F(FrameOrderTest, OneFrameRunsEachStageInItsPlace)
{
    GetWorld().AddSystem(std::make_unique<RecordingSystem>());
    Recorder* r = CreateRecorded("X");
    // Destroy only queues the object here: its OnDisable and OnDestroy come after sys.OnRender, at
    // the end of the frame.
    r->actions["LateUpdate"] = [](Recorder& self) { Destroy(&self.GetGameObject()); };
    r->StartRoutine(LogEveryFrame());
    // Discards the Awake and OnEnable that creating X logged.
    TakeLog();

    GetWorld().Step(0.04f);  // two physics steps
    EXPECT_EQ(TakeLog(), (Log{"sys.OnInput", "X.Start", "X.FixedUpdate", "sys.OnPhysicsStep", "X.FixedUpdate",
                              "sys.OnPhysicsStep", "X.Update", "routine", "sys.OnUpdate", "X.LateUpdate", "sys.OnLateUpdate",
                              "sys.OnRender", "X.OnDisable", "X.OnDestroy"}));
}

/// Adds a second system from inside its physics step, as a contact handler that starts the first tween would.
class SpawningSystem : public IWorldSystem {
public:
    void OnPhysicsStep(World& world, float) override
    {
        HookLog().push_back("spawner.OnPhysicsStep");
        world.System<RecordingSystem>();
    }
};

TEST_F(FrameOrderTest, SystemAddedFromInsideAHookJoinsTheSamePass)
{
    GetWorld().AddSystem(std::make_unique<SpawningSystem>());
    GetWorld().Step(0.02f);
    // There is no sys.OnInput because the input stage was over before the spawner ran. The frame
    // holds one physics step, and the newcomer still gets its call in it.
    EXPECT_EQ(TakeLog(), (Log{"spawner.OnPhysicsStep", "sys.OnPhysicsStep", "sys.OnUpdate", "sys.OnLateUpdate", "sys.OnRender"}));
    EXPECT_NE(GetWorld().FindSystem<RecordingSystem>(), nullptr);
    EXPECT_EQ(&GetWorld().System<RecordingSystem>(), GetWorld().FindSystem<RecordingSystem>());
}

}  // namespace
}  // namespace Engine::Testing
