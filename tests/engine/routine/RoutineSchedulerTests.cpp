/*
 * Checks how the scheduler keeps, steps, stops and drops routines, including stops and starts made
 * from inside a running Tick. The small coroutines below report through pointers to fixture
 * members: trace records the order of steps, steps counts loop turns, and a FrameGuard counts
 * destroyed frames. A body runs to its first wait while the argument to Start is being evaluated,
 * so a GuardedLoop has counted one step before the scheduler holds it. Each later Frame() adds at
 * most one more.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/routine/WaitUntil.h"
#include "tests/engine/routine/RoutineFixture.h"

namespace Engine::Testing {
namespace {

using RoutineSchedulerTest = RoutineFixture;
using Strings = std::vector<std::string>;

Routine TwoSteps(Strings* trace)
{
    trace->push_back("begin");
    co_await WaitForNextFrame{};
    trace->push_back("end");
}

Routine NeverWaits(Strings* trace)
{
    trace->push_back("ran");
    // The co_return is what makes this function a coroutine, since it has no co_await.
    co_return;
}

Routine GuardedLoop(int* destroyed, int* steps)
{
    FrameGuard guard{destroyed};
    for (;;) {
        ++*steps;
        co_await WaitForNextFrame{};
    }
}

TEST_F(RoutineSchedulerTest, BodyRunsAtOnceUpToItsFirstWaitThenEndsWhenResumed)
{
    Routine routine = TwoSteps(&trace);
    EXPECT_EQ(trace, Strings{"begin"});

    const RoutineHandle handle = scheduler.Start(nullptr, {}, std::move(routine));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 1u);

    Frame();
    EXPECT_EQ(trace, (Strings{"begin", "end"}));
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);
}

// The routine is complete before Start sees it, so there is nothing to step and the handle that
// comes back is not running. An empty Routine, which has no frame at all, gets the same answer.
TEST_F(RoutineSchedulerTest, RoutineThatNeverWaitsIsDoneAtOnceAndIsNotKept)
{
    Routine routine = NeverWaits(&trace);
    EXPECT_EQ(trace, Strings{"ran"});
    EXPECT_TRUE(routine.IsDone());

    const RoutineHandle handle = Start(std::move(routine));
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_FALSE(scheduler.IsRunning(Start(Routine{})));
}

TEST_F(RoutineSchedulerTest, StopByHandleDestroysTheFrameAndLeavesOthersAlone)
{
    const RoutineHandle doomed = Start(GuardedLoop(&destroyed, &steps));
    const RoutineHandle other = Start(GuardedLoop(&otherDestroyed, &otherSteps));
    Frame();

    scheduler.Stop(doomed);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.IsRunning(doomed));
    EXPECT_TRUE(scheduler.IsRunning(other));
    EXPECT_EQ(scheduler.Count(), 1u);

    // Both loops took one step at creation and one in the first Frame. The stopped one stays at 2,
    // while the other goes on to 1 + 1 + 3 = 5.
    Frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(otherSteps, 5);

    scheduler.Stop(doomed);  // a second stop, and a stale handle, do nothing
    scheduler.Stop(RoutineHandle{});
    EXPECT_TRUE(scheduler.IsRunning(other));
}

// A handle must name one particular start, not a storage place. If the second routine compared
// equal to the first, stopping through the old handle would kill a routine its holder never
// started.
TEST_F(RoutineSchedulerTest, StaleHandleDoesNotReachTheRoutineThatReusedItsPlace)
{
    const RoutineHandle first = Start(GuardedLoop(&destroyed, &steps));
    scheduler.Stop(first);
    const RoutineHandle second = Start(GuardedLoop(&destroyed, &steps));

    EXPECT_NE(first, second);
    EXPECT_FALSE(scheduler.IsRunning(first));
    scheduler.Stop(first);
    EXPECT_TRUE(scheduler.IsRunning(second));
}

TEST_F(RoutineSchedulerTest, StopAllStopsOnlyThatOwnersRoutines)
{
    // Owners are told apart by address alone; the two ints hold the same value, and the scheduler
    // gets no typed access to them.
    const int ownerA = 0, ownerB = 0;
    scheduler.Start(&ownerA, {}, GuardedLoop(&destroyed, &steps));
    scheduler.Start(&ownerB, {}, GuardedLoop(&destroyed, &otherSteps));
    scheduler.Start(&ownerA, {}, GuardedLoop(&destroyed, &steps));

    scheduler.StopAll(&ownerA);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(scheduler.Count(), 1u);
    Frame();
    // Still the two steps taken at creation, one per routine of owner A. Owner B's routine has its
    // creation step plus this frame's.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(otherSteps, 2);

    scheduler.StopEverything();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, OwnerExpiredDestroysRoutineAtNextTickWithoutResumingIt)
{
    auto ownerLife = std::make_shared<int>(0);
    const RoutineHandle handle = scheduler.Start(ownerLife.get(), ownerLife, GuardedLoop(&destroyed, &steps));
    Frame();
    EXPECT_EQ(steps, 2);

    // Dropping the last shared_ptr expires the token given to Start. The routine is then removed
    // in the next Tick before its body can run, so steps stays at 2 and the body never touches an
    // owner that is gone.
    ownerLife.reset();
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, EmptyLifeTokenMeansTheRoutineHasNoOwnerLife)
{
    // A default-constructed weak_ptr also reports itself as expired, so the scheduler has to tell
    // "no token was given" from "the owner died". Testing expired() alone would drop this routine
    // at the first Tick.
    const RoutineHandle handle = scheduler.Start(nullptr, std::weak_ptr<void>{}, GuardedLoop(&destroyed, &steps));
    Frames(3);
    EXPECT_TRUE(scheduler.IsRunning(handle));
    EXPECT_EQ(steps, 4);
}

Routine Spawner(RoutineScheduler* scheduler, Strings* trace)
{
    co_await WaitForNextFrame{};
    trace->push_back("spawner " + std::to_string(Time::FrameCount()));
    // EveryFrame writes its first entry while this argument is evaluated, in the middle of the
    // Tick that resumed the spawner.
    scheduler->Start(nullptr, {}, EveryFrame(trace, "child"));
}

TEST_F(RoutineSchedulerTest, RoutineStartedDuringTickWaitsForTheNextTick)
{
    Start(Spawner(&scheduler, &trace));
    Frame();
    // The child's first step ran inside the spawner; its wait must not end in the same Tick.
    EXPECT_EQ(trace, (Strings{"spawner 1", "child 1"}));
    // The spawner has ended by now, so the one routine counted is the child.
    EXPECT_EQ(scheduler.Count(), 1u);

    Frame();
    EXPECT_EQ(trace, (Strings{"spawner 1", "child 1", "child 2"}));
}

// Takes the handle by pointer because the body starts before Start has returned a handle to store.
// The body reads it only after the first wait, when the caller has filled it in.
Routine StopsItself(RoutineScheduler* scheduler, const RoutineHandle* self, int* destroyed, Strings* trace)
{
    FrameGuard guard{destroyed};
    co_await WaitForNextFrame{};
    // The frame is executing here, so it can't be destroyed on the spot. The code runs on to the
    // next co_await, and by the end of the Tick the guard has counted the destruction.
    scheduler->Stop(*self);
    trace->push_back("after stop");
    co_await WaitForNextFrame{};
    trace->push_back("never");
}

TEST_F(RoutineSchedulerTest, RoutineStoppingItselfRunsOnlyToItsNextWait)
{
    RoutineHandle self;
    self = Start(StopsItself(&scheduler, &self, &destroyed, &trace));

    Frame();
    EXPECT_EQ(trace, Strings{"after stop"});
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.IsRunning(self));

    Frames(2);
    EXPECT_EQ(trace, Strings{"after stop"});
}

Routine StopsOthersOnFrame(RoutineScheduler* scheduler, std::vector<RoutineHandle>* victims, Strings* trace)
{
    for (;;) {
        co_await WaitForNextFrame{};
        trace->push_back("stopper " + std::to_string(Time::FrameCount()));
        if (Time::FrameCount() == 2)
            for (const RoutineHandle victim : *victims) scheduler->Stop(victim);
    }
}

// The routines are stepped in the order they were started, so in frame 2 the stopper runs between
// its two victims. This covers a stop of a routine already stepped in this Tick and of one whose
// turn is still to come.
TEST_F(RoutineSchedulerTest, StoppingOtherRoutinesDuringTickIsSafeAndTakesEffectAtOnce)
{
    std::vector<RoutineHandle> victims;
    victims.push_back(Start(EveryFrame(&trace, "before")));
    Start(StopsOthersOnFrame(&scheduler, &victims, &trace));
    victims.push_back(Start(EveryFrame(&trace, "after")));
    // Removes the "before 0" and "after 0" entries written at creation, leaving only what the
    // ticks produce.
    trace.clear();

    Frames(3);
    // "before" had already run in frame 2 when it was stopped; "after" had not and never runs again.
    EXPECT_EQ(trace, (Strings{"before 1", "stopper 1", "after 1", "before 2", "stopper 2", "stopper 3"}));
    EXPECT_EQ(scheduler.Count(), 1u);
}

Routine StopsEverythingOnFirstStep(RoutineScheduler* scheduler, int* destroyed)
{
    FrameGuard guard{destroyed};
    co_await WaitForNextFrame{};
    scheduler->StopEverything();
    co_await WaitForNextFrame{};
}

// The first routine clears the scheduler during its own step. The GuardedLoop behind it is
// destroyed before its turn, so it keeps the single step from its creation, and both guards have
// fired when Frame() returns.
TEST_F(RoutineSchedulerTest, StopEverythingFromInsideARoutineStopsItToo)
{
    Start(StopsEverythingOnFirstStep(&scheduler, &destroyed));
    Start(GuardedLoop(&destroyed, &steps));
    Frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(scheduler.Count(), 0u);
}

Routine ThrowsAfterWait()
{
    co_await WaitForNextFrame{};
    throw std::runtime_error("boom");
}

Routine ThrowsAtOnce()
{
    throw std::runtime_error("at once");
    // Never reached, but without it the function would be no coroutine and the exception would fly
    // straight out of the call instead of being held by the Routine.
    co_return;
}

Routine ThrowsSomethingOdd()
{
    co_await WaitForNextFrame{};
    throw 42;
}

// The log order follows the time of failure, not the order of starting: ThrowsAtOnce is reported
// before any frame has run, then the two that fail in frame 1. A thrown int carries no what()
// text, hence "unknown exception".
TEST_F(RoutineSchedulerTest, ExceptionIsLoggedAndStopsOnlyThatRoutine)
{
    const RoutineHandle failing = Start(ThrowsAfterWait());
    Start(ThrowsSomethingOdd());
    Start(EveryFrame(&trace, "healthy"));
    const RoutineHandle failedAtOnce = Start(ThrowsAtOnce());
    EXPECT_FALSE(scheduler.IsRunning(failedAtOnce));

    Frames(2);
    EXPECT_FALSE(scheduler.IsRunning(failing));
    EXPECT_EQ(trace, (Strings{"healthy 0", "healthy 1", "healthy 2"}));
    EXPECT_EQ(LogTexts(), (Strings{"Routine stopped by an exception: at once", "Routine stopped by an exception: boom",
                                   "Routine stopped by an exception: unknown exception"}));
    EXPECT_EQ(scheduler.Count(), 1u);
}

TEST_F(RoutineSchedulerTest, PredicateThatThrowsStopsTheRoutineWithAnError)
{
    bool fail = false;
    std::int64_t resumedAt = -1;
    // The pointers are parameters rather than captures because a coroutine copies its parameters
    // into its frame, while captures stay in the lambda object, which the frame doesn't keep
    // alive.
    auto waitOnFlag = [](const bool* fail, std::int64_t* resumedAt) -> Routine {
        co_await WaitUntil{[fail] {
            if (*fail) throw std::runtime_error("bad predicate");
            return false;
        }};
        *resumedAt = Time::FrameCount();
    };
    const RoutineHandle handle = Start(waitOnFlag(&fail, &resumedAt));
    Frame();
    // The predicate has returned false so far, so the next time it is asked, inside Tick, it
    // throws. The line after the co_await never runs and resumedAt keeps its -1.
    fail = true;
    Frame();
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(resumedAt, -1);
    EXPECT_EQ(LogTexts(), Strings{"Routine stopped by an exception: bad predicate"});
}

// Uses a local scheduler instead of the fixture, whose TearDown calls StopEverything and would
// hide whether the destructor frees the frames. The counters are declared outside the block
// because the guard writes to them as the scheduler goes away.
TEST(RoutineSchedulerDestruction, DestroyingTheSchedulerDestroysWaitingFrames)
{
    int destroyed = 0, steps = 0;
    {
        RoutineScheduler scheduler;
        scheduler.Start(nullptr, {}, GuardedLoop(&destroyed, &steps));
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace Engine::Testing
