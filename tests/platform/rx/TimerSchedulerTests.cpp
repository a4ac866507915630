/*
 * Tests the scheduler directly: when timers fire, in which order, and what happens when actions
 * cancel, add, throw or clear while a tick is running. Time comes from the game clock and is
 * scaled, so a tick fires nothing new unless the clock has moved. Due timers run by due time, then
 * by starting order. A handle cancels only when disposed, and the pending count shows whether
 * finished and cancelled timers are really gone.
 */
#include "platform/rx/TimerScheduler.h"
#include "tests/platform/rx/GameClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

using Names = std::vector<std::string>;

class TimerSchedulerTest : public Testing::GameClockTest {
protected:
    TimerScheduler& scheduler = TimerScheduler::Main();
    Names fired;

    DisposableHandle Start(double seconds, const std::string& name)
    {
        // The action points back at the fixture, which works because TearDown clears the main
        // scheduler before the fixture is destroyed.
        return scheduler.Schedule(seconds, [this, name] { fired.push_back(name); });
    }
};

TEST_F(TimerSchedulerTest, ATimerFiresInTheFirstFrameThatReachesItsDueTime)
{
    Frame();  // the timer starts in the middle of a running game
    Start(0.3, "t");
    // Started at 0.1, the timer is due at 0.4. Two frames reach 0.3 and the third reaches 0.4.
    Frames(2);
    EXPECT_TRUE(fired.empty());
    Frame();
    EXPECT_EQ(fired, Names{"t"});
    Frames(5);
    EXPECT_EQ(fired, Names{"t"}) << "a one-shot timer fired twice";
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, AZeroTimerWaitsForTheNextFrameInWhichTimeMoves)
{
    Frame();
    Start(0.0, "zero");
    // A negative delay counts as zero. If it gave an earlier due time, this timer would fire
    // before the one started ahead of it.
    Start(-1.0, "negative");
    scheduler.Tick();  // the same frame
    EXPECT_TRUE(fired.empty());

    Engine::Time::SetTimeScale(0.0f);
    Frames(3);
    EXPECT_TRUE(fired.empty());

    Engine::Time::SetTimeScale(1.0f);
    Frame();
    EXPECT_EQ(fired, (Names{"zero", "negative"}));
}

TEST_F(TimerSchedulerTest, DisposingTheHandleCancelsButDroppingItDoesNot)
{
    DisposableHandle cancelled = Start(0.2, "cancelled");
    Start(0.2, "dropped");
    Frame();
    cancelled.Dispose();
    // The count drops as soon as the handle is disposed, without waiting for a tick.
    EXPECT_EQ(scheduler.PendingCount(), 1u);
    Frames(2);
    EXPECT_EQ(fired, Names{"dropped"});
}

TEST_F(TimerSchedulerTest, TimersDueInTheSameTickFireInDueOrderThenStartingOrder)
{
    Start(0.3, "c");
    Start(0.1, "a");
    Start(0.2, "b1");
    Start(0.2, "b2");
    // One long frame makes all four due together, so the order comes from the scheduler and not
    // from separate ticks.
    Frame(0.3f);
    EXPECT_EQ(fired, (Names{"a", "b1", "b2", "c"}));
}

TEST_F(TimerSchedulerTest, ATimerDisposedByAnEarlierOneInTheSameTickDoesNotFire)
{
    DisposableHandle second;
    Start(0.1, "first");
    // At 0.3 both are due, but this action is due at 0.1 and runs before second at 0.2. Being due
    // when the tick began is not enough to fire.
    scheduler.Schedule(0.1, [&] { second.Dispose(); });
    second = Start(0.2, "second");
    Frame(0.3f);
    EXPECT_EQ(fired, Names{"first"});
}

TEST_F(TimerSchedulerTest, ATimerStartedInsideAnActionFiresInALaterFrame)
{
    scheduler.Schedule(0.1, [&] {
        fired.push_back("outer");
        // Even with no delay, inner waits for the next frame. Otherwise an action that keeps
        // starting zero timers could hold a single tick forever.
        Start(0.0, "inner");
    });
    Frame();
    EXPECT_EQ(fired, Names{"outer"});
    Frame();
    EXPECT_EQ(fired, (Names{"outer", "inner"}));
}

TEST_F(TimerSchedulerTest, APeriodicTimerKeepsItsPhaseAndFiresAtMostOncePerFrame)
{
    int count = 0;
    // Due times stay multiples of 0.25. Firing late at 0.3 does not move the next one to 0.55, or
    // the count at 0.5 would still be 1.
    DisposableHandle poll = scheduler.SchedulePeriodic(0.25, [&] { ++count; });
    Frames(2);  // 0.2
    EXPECT_EQ(count, 0);
    Frame();  // 0.3: first period
    EXPECT_EQ(count, 1);
    Frames(2);  // 0.5: second period
    EXPECT_EQ(count, 2);
    Frame(0.3f);  // 0.8: the third period passed, the fourth is due at 1.0
    EXPECT_EQ(count, 3);
    Frame();  // 0.9
    EXPECT_EQ(count, 3);
    Frame();  // 1.0
    EXPECT_EQ(count, 4);

    poll.Dispose();
    Frames(10);
    EXPECT_EQ(count, 4);
}

TEST_F(TimerSchedulerTest, APeriodicTimerMayStopItselfFromItsOwnAction)
{
    int count = 0;
    DisposableHandle poll;
    poll = scheduler.SchedulePeriodic(0.1, [&] {
        // The timer is disposed while its own action runs, so it must not be put back for another
        // period afterwards.
        if (++count == 2) poll.Dispose();
    });
    Frames(5);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, AClockResetLeavesPendingTimersTheirRemainingTime)
{
    Frames(10);  // 1.0
    Start(0.3, "t");
    Frame();  // 0.1 of 0.3 gone
    // The timer has 0.2 left when the clock restarts. Its old due time of 1.3 would be far off on
    // the new clock, so the remaining time is what counts.
    Engine::ClockDriver::Reset(Engine::Time::Current());
    Frame();
    EXPECT_TRUE(fired.empty());
    Frame();
    EXPECT_EQ(fired, Names{"t"});
}

TEST_F(TimerSchedulerTest, AnActionThatThrowsLeavesTheRestForTheNextTick)
{
    scheduler.Schedule(0.1, [] { throw std::runtime_error("callback failed"); });
    Start(0.1, "after");
    // The frame is started by hand because Frame() would also tick, and the test needs the
    // throwing tick on its own.
    Engine::ClockDriver::BeginFrame(Engine::Time::Current(), Dt);
    EXPECT_THROW(scheduler.Tick(), std::runtime_error);
    EXPECT_TRUE(fired.empty());
    // The clock has not moved, but after was already due and still fires. The timer that threw is
    // not run again.
    scheduler.Tick();
    EXPECT_EQ(fired, Names{"after"});
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, ClearCancelsEveryTimerAlsoFromInsideARunningOne)
{
    int count = 0;
    scheduler.SchedulePeriodic(0.1, [&] {
        ++count;
        // Clear also covers the periodic timer that is running, which must not be scheduled again
        // once its action returns.
        scheduler.Clear();
    });
    Start(0.5, "later");
    Frames(10);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, ManyCancelledTimersLeaveTheLiveOnesIntact)
{
    std::vector<DisposableHandle> handles;
    // Delays run from 0.1 to 0.5 in turn, so number 7 is due at 0.3. Disposing the even numbers
    // leaves 1000 odd ones spread over all five due times.
    for (int i = 0; i < 2000; ++i) handles.push_back(Start(0.1 * (1 + i % 5), std::to_string(i)));
    for (int i = 0; i < 2000; i += 2) handles[i].Dispose();
    EXPECT_EQ(scheduler.PendingCount(), 1000u);

    Frames(5);
    ASSERT_EQ(fired.size(), 1000u);
    for (const std::string& name : fired) EXPECT_EQ(std::stoi(name) % 2, 1) << name;
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, HandlesThatOutliveTheirSchedulerDisposeToNothing)
{
    DisposableHandle handle;
    bool ran = false;
    {
        TimerScheduler local;
        handle = local.Schedule(0.1, [&] { ran = true; });
    }
    // The scheduler and its timer are gone, so the handle must not reach into either.
    handle.Dispose();
    Frames(2);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace Orvik::Rx
