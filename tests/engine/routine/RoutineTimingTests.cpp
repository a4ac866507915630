/*
 * Checks in which frame a wait lets its routine go on, for scaled time, real time, next-frame
 * waits and predicates. WaitOnce awaits a single object and then stores the frame count, so a test
 * compares that number with the expected frame. Time is driven by hand: Frame() advances the clock
 * by 1/60 s and then ticks, and some tests call the clock driver and Tick separately to use
 * another delta or to tick twice in a frame. The time scale must be set before the frames it is
 * meant to affect.
 */
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/routine/WaitForSecondsRealtime.h"
#include "engine/routine/WaitUntil.h"
#include "engine/routine/WaitWhile.h"
#include "tests/engine/routine/RoutineFixture.h"

namespace Engine::Testing {
namespace {

// Frame counts start at 0, so -1 can't be mistaken for a resume in the start frame.
constexpr std::int64_t NotResumed = -1;

// The wait is taken by value, so it lives in the coroutine frame for as long as the routine is
// suspended on it. resumedAt must outlive the routine.
template <class Wait>
Routine WaitOnce(Wait wait, std::int64_t* resumedAt)
{
    co_await wait;
    *resumedAt = Time::FrameCount();
}

struct TimingCase {
    const char* name;
    float scale;
    int framesBefore;  // frames already run when the wait begins
    float seconds;
    bool realtime;
    int expectedFrames;  // frames after the start frame until the resume

    // GoogleTest finds this overload by argument-dependent lookup and prints the case name instead
    // of the struct's raw bytes.
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineTiming : public RoutineFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTiming, ResumesOnFirstFrameAtOrPastTheEnd)
{
    const TimingCase& c = GetParam();
    Time::SetTimeScale(c.scale);
    Frames(c.framesBefore);

    std::int64_t resumedAt = NotResumed;
    if (c.realtime)
        Start(WaitOnce(WaitForSecondsRealtime{c.seconds}, &resumedAt));
    else
        Start(WaitOnce(WaitForSeconds{c.seconds}, &resumedAt));

    // The cap turns a wait that never ends into a failed expectation instead of a hang. The
    // longest case needs 240 frames.
    for (int i = 0; i < 1000 && resumedAt == NotResumed; ++i) Frame();
    EXPECT_EQ(resumedAt - c.framesBefore, c.expectedFrames);
    EXPECT_EQ(scheduler.Count(), 0u);
}

// The expected count is the wait divided by the time gained per frame, rounded up, and at least 1.
// At scale 0.75 a frame gains 0.75/60 = 0.0125 s, so 3 s takes 240 frames; at scale 0.5, 0.1 s
// takes 12. A wait of 0.017 s is just longer than one frame of 0.01667 s and so needs two.
// Realtime waits ignore the scale, so 0.1 s takes 6 frames even at scale 0.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTiming,
    ::testing::Values(
        //          name                                scale framesBefore seconds realtime expected
        TimingCase{"TenthAtScale1", 1.0f, 0, 0.1f, false, 6},
        TimingCase{"TenthAtScale1BegunMidRun", 1.0f, 7, 0.1f, false, 6},
        TimingCase{"TenthAtScaleHalf", 0.5f, 0, 0.1f, false, 12},
        TimingCase{"GameOverDelayAtDefeatScale", 0.75f, 0, 3.0f, false, 240},
        TimingCase{"ZeroResumesNextFrame", 1.0f, 3, 0.0f, false, 1},
        TimingCase{"NegativeCountsAsZero", 1.0f, 0, -2.0f, false, 1},
        TimingCase{"ExactlyOneFrame", 1.0f, 0, 1.0f / 60.0f, false, 1},
        TimingCase{"JustOverOneFrame", 1.0f, 0, 0.017f, false, 2},
        TimingCase{"RealtimeAtScale0", 0.0f, 0, 0.1f, true, 6},
        TimingCase{"RealtimeIgnoresScaleHalf", 0.5f, 2, 0.1f, true, 6},
        TimingCase{"RealtimeZeroAtScale0", 0.0f, 0, 0.0f, true, 1}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

using RoutineTimeTest = RoutineFixture;

// Even a zero-second wait needs a frame in which scaled time moves. After 600 frozen frames it
// therefore ends in frame 601, the first running one, while 0.1 s needs six such frames and ends
// in 606.
TEST_F(RoutineTimeTest, ScaledWaitsNeverResumeAtScaleZeroAndGoOnWhenTimeRuns)
{
    Time::SetTimeScale(0.0f);
    std::int64_t tenthAt = NotResumed;
    std::int64_t zeroAt = NotResumed;
    Start(WaitOnce(WaitForSeconds{0.1f}, &tenthAt));
    Start(WaitOnce(WaitForSeconds{0.0f}, &zeroAt));

    Frames(600);
    EXPECT_EQ(tenthAt, NotResumed);
    EXPECT_EQ(zeroAt, NotResumed);
    EXPECT_EQ(scheduler.Count(), 2u);

    Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(zeroAt, 601);
    EXPECT_EQ(tenthAt, 606);
}

TEST_F(RoutineTimeTest, FloatRoundingOfTheFrameDeltaDoesNotCostAFrame)
{
    // 0.02f is a hair under 0.02, so 150 frames sum to a hair under 3 s.
    std::int64_t tenthAt = NotResumed;
    // Five frames of 0.02 s make 0.1 s and 150 make 3 s. Comparing the summed time exactly would
    // miss the end by the rounding error and resume in frame 6 or 151.
    std::int64_t threeAt = NotResumed;
    Start(WaitOnce(WaitForSeconds{0.1f}, &tenthAt));
    Start(WaitOnce(WaitForSeconds{3.0f}, &threeAt));
    for (int i = 0; i < 200; ++i) {
        ClockDriver::BeginFrame(Time::Current(), 0.02f);
        scheduler.Tick();
    }
    EXPECT_EQ(tenthAt, 5);
    EXPECT_EQ(threeAt, 150);
}

TEST_F(RoutineTimeTest, ScaleChangeMidWaitStretchesTheRemainder)
{
    std::int64_t resumedAt = NotResumed;
    Start(WaitOnce(WaitForSeconds{0.2f}, &resumedAt));
    Frames(6);  // 0.1 s of scaled time at scale 1
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100 && resumedAt == NotResumed; ++i) Frame();
    EXPECT_EQ(resumedAt, 6 + 12);  // the other 0.1 s at half speed
}

TEST_F(RoutineTimeTest, NextFrameWaitsSkipTheRestOfTheFrameTheyBeganIn)
{
    std::int64_t nextFrameAt = NotResumed;
    std::int64_t zeroSecondsAt = NotResumed;
    Frames(2);
    Start(WaitOnce(WaitForNextFrame{}, &nextFrameAt));
    Start(WaitOnce(WaitForSeconds{0.0f}, &zeroSecondsAt));

    // The clock hasn't moved since the waits began, so this Tick still belongs to frame 2 and must
    // resume neither.
    scheduler.Tick();  // the frame loop's step in the frame the waits began
    EXPECT_EQ(nextFrameAt, NotResumed);
    EXPECT_EQ(zeroSecondsAt, NotResumed);

    Frame();
    EXPECT_EQ(nextFrameAt, 3);
    EXPECT_EQ(zeroSecondsAt, 3);
}

TEST_F(RoutineTimeTest, LoopOnNextFrameStepsOncePerFrameAtAnyScale)
{
    Time::SetTimeScale(0.0f);
    Start(EveryFrame(&trace, "loop"));
    for (int i = 0; i < 3; ++i) {
        ClockDriver::BeginFrame(Time::Current(), FrameDelta);
        scheduler.Tick();
        scheduler.Tick();  // a second step in one frame resumes nothing
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"loop 0", "loop 1", "loop 2", "loop 3"}));
}

// Both predicates are first asked at the co_await in frame 0 and then in later frames, so the flag
// set after frame 3 is noticed in frame 4.
TEST_F(RoutineTimeTest, WaitUntilAndWaitWhileAskTheirPredicateEachLaterFrame)
{
    bool open = false;
    std::int64_t untilAt = NotResumed;
    std::int64_t whileAt = NotResumed;
    Start(WaitOnce(WaitUntil{[&] { return open; }}, &untilAt));
    Start(WaitOnce(WaitWhile{[&] { return !open; }}, &whileAt));

    Frames(3);
    EXPECT_EQ(untilAt, NotResumed);
    EXPECT_EQ(whileAt, NotResumed);

    open = true;
    Frame();
    EXPECT_EQ(untilAt, 4);
    EXPECT_EQ(whileAt, 4);
}

// Neither routine is given to the scheduler. A condition that already holds at the co_await
// doesn't suspend, so both bodies finish inside the call, in frame 0.
TEST_F(RoutineTimeTest, ConditionAlreadyMetGoesOnWithoutWaiting)
{
    std::int64_t untilAt = NotResumed;
    std::int64_t whileAt = NotResumed;
    Routine until = WaitOnce(WaitUntil{[] { return true; }}, &untilAt);
    Routine whileNot = WaitOnce(WaitWhile{[] { return false; }}, &whileAt);
    EXPECT_TRUE(until.IsDone());
    EXPECT_TRUE(whileNot.IsDone());
    EXPECT_EQ(untilAt, 0);
    EXPECT_EQ(whileAt, 0);
}

}  // namespace
}  // namespace Engine::Testing
