/*
 * Checks that timers belong to a world and follow that world's clock. TimerScheduler::Main()
 * resolves to the current world's scheduler, so the current world must be set before a timer is
 * started. Stepping a world then ticks its own timers, whichever world was made current.
 */
#include "engine/scene/World.h"
#include "platform/rx/Observable.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/rx/TimerSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

constexpr float Dt = 0.1f;

TEST(WorldTimers, EachWorldOwnsItsTimersAndTicksOnlyThem)
{
    using Names = std::vector<std::string>;
    Names fired;
    Engine::World a;
    Engine::World b;
    a.System<TimerSystem>();
    b.System<TimerSystem>();

    Engine::World::SetCurrent(&a);
    EXPECT_EQ(&TimerScheduler::Main(), &a.Local<TimerScheduler>());
    auto inA = TimerScheduler::Main().Schedule(0.25, [&] { fired.push_back("a"); });
    Engine::World::SetCurrent(&b);
    EXPECT_EQ(&TimerScheduler::Main(), &b.Local<TimerScheduler>());
    auto inB = TimerScheduler::Main().Schedule(0.25, [&] { fired.push_back("b"); });

    b.StepFrames(5, Dt);  // b's timer is due; a's clock has not moved
    EXPECT_EQ(fired, Names{"b"});
    EXPECT_EQ(a.Local<TimerScheduler>().PendingCount(), 1u);
    // Two frames bring a to 0.2, short of 0.25; the third reaches 0.3 and fires.
    a.StepFrames(2, Dt);
    EXPECT_EQ(fired, Names{"b"});
    a.StepFrames(1, Dt);
    EXPECT_EQ(fired, (Names{"b", "a"}));
    // The worlds are about to be destroyed, so neither may stay current for later tests.
    Engine::World::SetCurrent(nullptr);
}

TEST(WorldTimers, TimersOfADestroyedWorldNeverFireAndTheirHandlesDisposeToNothing)
{
    bool fired = false;
    DisposableHandle handle;
    {
        Engine::World gone;
        Engine::World::SetCurrent(&gone);
        handle = Observable::Timer(0.1)->Subscribe([&](const Unit&) { fired = true; });
        // The world stops being current before it is destroyed at the end of the block, with its
        // timer still pending.
        Engine::World::SetCurrent(nullptr);
    }
    handle.Dispose();
    Engine::World survivor;
    survivor.System<TimerSystem>();
    // Stepping another world well past 0.1 s would expose a timer that had leaked out of its own
    // world.
    survivor.StepFrames(5, Dt);
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace Orvik::Rx
