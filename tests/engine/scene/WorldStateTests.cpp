/*
 * These tests check that clock, time scale, pause and routines belong to a world, and that the
 * static Time and RoutineScheduler calls reach whichever world is current. Small components record
 * frames and physics steps while the tests step one world and look at the other. A world has to be
 * current while it steps, since its routines read the static clock, and the previous one must be
 * current again afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "tests/support/HeadlessWorld.h"

using namespace Engine;

namespace {

constexpr float Dt = 1.0f / 60.0f;

/// Notes the frame of its own world's clock at every resume of a routine started in Start, waiting
/// `m_seconds` of scaled time between resumes.
class Ticker final : public Component {
public:
    // Zero or less waits for the next frame instead. It is read again on each pass, so a test can
    // set it after adding the component and before the first step.
    float m_seconds = 0.0f;
    std::vector<std::int64_t> m_frames;

protected:
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run()
    {
        for (;;) {
            // This goes through the static clock on purpose: the number is right only if the world
            // running the routine is the current one at that moment.
            m_frames.push_back(Time::FrameCount());
            if (m_seconds > 0.0f) co_await WaitForSeconds{m_seconds};
            else co_await WaitForNextFrame{};
        }
    }
};

/// Counts physics steps of its world.
class StepCounter final : public Component {
public:
    int m_steps = 0;

protected:
    void FixedUpdate() override { ++m_steps; }
};

}  // namespace

TEST(WorldState, TwoWorldsSideBySideKeepTheirOwnClocksAndRoutines)
{
    Testing::HeadlessWorld live;  // current world
    Time::SetTimeScale(0.5f);
    auto* liveTicker = live.Create("T")->AddComponent<Ticker>();
    live.Step(30);
    const std::size_t liveResumes = liveTicker->m_frames.size();

    // A second world made while the first is current: the first keeps its clock, scale and routines.
    World replay;
    EXPECT_EQ(World::Current(), &live.GetWorld());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(Time::FrameCount(), 30);
    auto* replayTicker = replay.CreateGameObject("T")->AddComponent<Ticker>();
    // Live is current and at frame 30 here, so replay's ticker can record 1 to 10 only if replay
    // becomes current for these steps.
    replay.StepFrames(10, Dt);

    EXPECT_EQ(replay.GetClock().FrameCount(), 10);
    EXPECT_NEAR(replay.GetClock().ElapsedTime(), 10 * Dt, 1e-5);
    EXPECT_EQ(replay.GetClock().TimeScale(), 1.0f);
    EXPECT_EQ(replayTicker->m_frames, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Stepping the second world neither moved the first's clock nor resumed its routines.
    EXPECT_EQ(live.GetWorld().GetClock().FrameCount(), 30);
    // 30 steps of 1/60 s at half scale make 0.25 s.
    EXPECT_NEAR(live.GetWorld().GetClock().ElapsedTime(), 30 * Dt * 0.5, 1e-5);
    EXPECT_EQ(liveTicker->m_frames.size(), liveResumes);
    EXPECT_EQ(World::Current(), &live.GetWorld());

    live.Step(5);
    EXPECT_EQ(liveTicker->m_frames.size(), liveResumes + 5);
    EXPECT_EQ(liveTicker->m_frames.back(), 35);
    EXPECT_EQ(replayTicker->m_frames.size(), 10u);
}

TEST(WorldState, DestroyingAWorldLeavesTheOtherRunning)
{
    Testing::HeadlessWorld live;
    auto* ticker = live.Create("T")->AddComponent<Ticker>();
    live.Step(3);
    {
        // Destroyed at the end of this block with its ticker still suspended in a wait, which must
        // not disturb live's routines.
        World other;
        other.CreateGameObject("T")->AddComponent<Ticker>();
        other.StepFrames(4, Dt);
    }
    EXPECT_EQ(World::Current(), &live.GetWorld());
    live.Step(2);
    EXPECT_EQ(ticker->m_frames, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST(WorldState, PauseFreezesScaledTimeAndKeepsTheScale)
{
    Testing::HeadlessWorld h;
    Time::SetTimeScale(0.75f);
    auto* object = h.Create("T");
    auto* ticker = object->AddComponent<Ticker>();
    ticker->m_seconds = 0.1f;
    auto* steps = object->AddComponent<StepCounter>();
    // The first step runs Start, which records one frame and begins the 0.1 s wait.
    h.Step(1);
    ASSERT_EQ(ticker->m_frames.size(), 1u);

    Time::SetPaused(true);
    const double scaledAtPause = Time::ElapsedTime();
    const double unscaledAtPause = Time::UnscaledTime();
    const int stepsAtPause = steps->m_steps;
    // Two seconds of unscaled time, twenty times the ticker's wait, so a wait that ran on unscaled
    // time would have ended.
    h.Step(120);
    EXPECT_TRUE(Time::IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.75f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // Exact equality holds because a paused frame adds zero.
    EXPECT_EQ(Time::ElapsedTime(), scaledAtPause);
    EXPECT_NEAR(Time::UnscaledTime() - unscaledAtPause, 120 * Dt, 1e-4);
    EXPECT_EQ(steps->m_steps, stepsAtPause);
    EXPECT_EQ(ticker->m_frames.size(), 1u) << "a scaled wait ended while paused";

    Time::SetPaused(false);
    h.Step(1);
    EXPECT_NEAR(Time::DeltaTime(), Dt * 0.75f, 1e-6);
    // 0.2 s at a scale of 0.75 is about 0.15 s of scaled time, enough to finish the 0.1 s wait.
    h.StepSeconds(0.2f);
    EXPECT_GE(ticker->m_frames.size(), 2u);
    EXPECT_GT(steps->m_steps, stepsAtPause);
}

TEST(WorldState, FacadesFollowTheCurrentWorld)
{
    World a;
    World b;
    World::SetCurrent(&a);
    Time::SetTimeScale(0.25f);
    Time::SetPaused(true);
    EXPECT_EQ(&RoutineScheduler::Main(), &a.Routines());
    World::SetCurrent(&b);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Time::IsPaused());
    EXPECT_EQ(&RoutineScheduler::Main(), &b.Routines());
    EXPECT_EQ(&Time::Current(), &b.GetClock());
    EXPECT_EQ(a.GetClock().TimeScale(), 0.25f);
    EXPECT_TRUE(a.GetClock().IsPaused());
    // With no current world Time still has a clock to return, and it must belong to neither world.
    World::SetCurrent(nullptr);
    EXPECT_NE(&Time::Current(), &a.GetClock());
    EXPECT_NE(&Time::Current(), &b.GetClock());
}
