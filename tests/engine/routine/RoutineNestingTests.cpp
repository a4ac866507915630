/*
 * Checks what happens when one routine awaits another: when the outer goes on, where an exception
 * from the inner surfaces, and what becomes of the inner frame when the outer is destroyed.
 * Calling a routine function runs its body at once up to the first wait, so the trace has entries
 * for frame 0 before the scheduler has ticked. After that the fixture's Frame() moves the clock
 * and ticks, and trace entries carry the frame count at which they were written.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "tests/engine/routine/RoutineFixture.h"

namespace Engine::Testing {
namespace {

using RoutineNestingTest = RoutineFixture;
using Strings = std::vector<std::string>;

void Mark(Strings* trace, const std::string& what)
{
    trace->push_back(what + " " + std::to_string(Time::FrameCount()));
}

Routine Inner(Strings* trace, int frames)
{
    Mark(trace, "inner begin");
    for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
    Mark(trace, "inner end");
}

Routine Outer(Strings* trace, int innerFrames)
{
    Mark(trace, "outer begin");
    co_await Inner(trace, innerFrames);
    Mark(trace, "outer after inner");
    co_await WaitForSeconds{0.1f};
    Mark(trace, "outer end");
}

TEST_F(RoutineNestingTest, OuterResumesInTheFrameTheInnerFinishes)
{
    const RoutineHandle handle = Start(Outer(&trace, 2));
    EXPECT_EQ(trace, (Strings{"outer begin 0", "inner begin 0"}));

    Frames(2);
    EXPECT_EQ(trace, (Strings{"outer begin 0", "inner begin 0", "inner end 2", "outer after inner 2"}));

    Frames(6);  // the outer's own 0.1 s wait, begun in frame 2
    EXPECT_EQ(trace.back(), "outer end 8");
    EXPECT_FALSE(scheduler.IsRunning(handle));
}

TEST_F(RoutineNestingTest, InnerThatNeverWaitsLetsTheOuterGoOnAtOnce)
{
    Routine routine = Outer(&trace, 0);
    EXPECT_EQ(trace, (Strings{"outer begin 0", "inner begin 0", "inner end 0", "outer after inner 0"}));
    EXPECT_FALSE(routine.IsDone());
}

Routine InnerThrows(int frames)
{
    for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
    throw std::runtime_error("inner failed");
}

Routine OuterCatches(Strings* trace, int innerFrames)
{
    try {
        co_await InnerThrows(innerFrames);
    } catch (const std::runtime_error& error) {
        Mark(trace, std::string("caught ") + error.what());
    }
    co_await WaitForNextFrame{};
    Mark(trace, "outer end");
}

Routine OuterLetsThrough(Strings* trace)
{
    co_await InnerThrows(1);
    Mark(trace, "never");
}

// With 0 inner frames the throw comes during the call itself, so it is caught in frame 0 and the
// outer ends in frame 1; with 1 inner frame both happen one frame later. The two caught exceptions
// never reach the scheduler, so the log holds just the one from OuterLetsThrough.
TEST_F(RoutineNestingTest, InnerExceptionIsRethrownAtTheOutersAwait)
{
    Start(OuterCatches(&trace, 0));
    Start(OuterCatches(&trace, 1));
    Start(OuterLetsThrough(&trace));
    Frames(3);
    EXPECT_EQ(trace, (Strings{"caught inner failed 0", "outer end 1", "caught inner failed 1", "outer end 2"}));
    EXPECT_EQ(LogTexts(), Strings{"Routine stopped by an exception: inner failed"});
    EXPECT_EQ(scheduler.Count(), 0u);
}

Routine GuardedInner(int* destroyed)
{
    FrameGuard guard{destroyed};
    for (;;) co_await WaitForNextFrame{};
}

Routine GuardedOuter(int* destroyed)
{
    FrameGuard guard{destroyed};
    co_await GuardedInner(destroyed);
}

TEST_F(RoutineNestingTest, StoppingTheOuterDestroysTheInnerToo)
{
    const RoutineHandle handle = Start(GuardedOuter(&destroyed));
    Frames(2);
    EXPECT_EQ(destroyed, 0);
    scheduler.Stop(handle);
    EXPECT_EQ(destroyed, 2);

    {
        // Both bodies have already run up to the inner's wait, so two guards are alive although
        // the scheduler never received this routine. The Routine's own destructor frees both
        // frames, taking the count from 2 to 4.
        Routine neverStarted = GuardedOuter(&destroyed);
    }
    EXPECT_EQ(destroyed, 4);
}

}  // namespace
}  // namespace Engine::Testing
