/*
 * Runs timer and interval observables against the game clock, stepping frames of 0.1 s by hand.
 * Subscribing starts the wait, a scheduler tick delivers the result, and disposing the
 * subscription cancels it. The tests use the main scheduler, which the fixture clears around each
 * test, except for one that passes its own.
 */
#include "platform/rx/Observable.h"
#include "tests/platform/rx/GameClock.h"
#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

using Testing::Recorder;
using Events = std::vector<std::string>;

class TimerObservableTest : public Testing::GameClockTest {};

TEST_F(TimerObservableTest, FiresOnceAfterItsScaledTimeThenCompletes)
{
    struct Case {
        float timeScale;
        int framesToFire;  // frames of 0.1 s until a 0.5 s timer fires; 0 = never
    };
    const Case cases[] = {
        {1.0f, 5},   // normal speed
        {0.5f, 10},  // slow motion stretches the wait
        {0.0f, 0},   // frozen time never lets it fire
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        // The framework runs SetUp once per test, so each case calls it again to start with a
        // reset clock and no timers left from the case before.
        SetUp();
        Engine::Time::SetTimeScale(c.timeScale);
        Recorder log;
        // The observable is a temporary, so the subscription has to carry on without the caller
        // holding it.
        log.Watch(*Observable::Timer(0.5));

        int frames = 0;
        // At half speed a frame adds 0.05 s, so 0.5 s takes 10 frames. The limit of 100 ends the
        // loop for frozen time.
        while (log.events.empty() && frames < 100) {
            Frame();
            ++frames;
        }
        if (c.framesToFire == 0) {
            EXPECT_TRUE(log.events.empty());
        } else {
            EXPECT_EQ(frames, c.framesToFire);
            EXPECT_EQ(log.events, (Events{"next:Unit", "completed"}));
        }
    }
}

TEST_F(TimerObservableTest, DisposingTheSubscriptionCancelsTheTimer)
{
    Recorder log;
    DisposableHandle handle = log.Watch(*Observable::Timer(0.3));
    Frame();
    handle.Dispose();
    Frames(10);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(TimerScheduler::Main().PendingCount(), 0u);
}

TEST_F(TimerObservableTest, DisposingInsideTheValueCallbackSuppressesCompletion)
{
    Events log;
    DisposableHandle handle;
    auto onFired = [&](Unit) {
        log.push_back("fired");
        // The timer fires on a later tick, so the handle is already assigned here. Completion
        // would follow the value directly, and disposing in between must stop it.
        handle.Dispose();
    };
    handle = Observable::Timer(0.1)->Subscribe(onFired, [&] { log.push_back("completed"); });
    Frames(3);
    EXPECT_EQ(log, Events{"fired"});
}

TEST_F(TimerObservableTest, EachSubscriptionTimesItselfFromWhenItSubscribed)
{
    // One observable, two separate waits: early subscribes at 0 and is due at 0.2, late subscribes
    // at 0.1 and is due at 0.3.
    auto timer = Observable::Timer(0.2);
    Events log;
    timer->Subscribe([&](Unit) { log.push_back("early"); });
    Frame();
    timer->Subscribe([&](Unit) { log.push_back("late"); });
    Frame();
    EXPECT_EQ(log, Events{"early"});
    Frame();
    EXPECT_EQ(log, (Events{"early", "late"}));
}

TEST_F(TimerObservableTest, AnIntervalCountsPeriodsUntilDisposed)
{
    Recorder log;
    DisposableHandle handle = log.Watch(*Observable::Interval(0.2));
    Frames(6);
    // Six frames make 0.6 s, so the periods end at 0.2, 0.4 and 0.6, counted from 0.
    EXPECT_EQ(log.events, (Events{"next:0", "next:1", "next:2"}));
    handle.Dispose();
    Frames(6);
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(TimerObservableTest, RunsOnAGivenSchedulerOnly)
{
    TimerScheduler local;
    bool fired = false;
    Observable::Timer(0.1, local)->Subscribe([&](Unit) { fired = true; });
    // Frames moves the shared clock past the due time but ticks the main scheduler only. The local
    // timer waits for its own Tick.
    Frames(2);
    EXPECT_FALSE(fired);
    local.Tick();
    EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace Orvik::Rx
