// Cost of one frame's timer tick with many pending timers. Target: 10,000 pending timers cost well
// under 0.5 ms per tick.
#include "engine/time/Time.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TimerScheduler.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Orvik::Rx::DisposableHandle;
using Orvik::Rx::TimerScheduler;

constexpr float FrameDelta = 1.0f / 60.0f;

/// Durations spread evenly over 0.5 to 5 seconds, so that a steady share comes due each frame.
double SpreadSeconds(std::size_t i, std::size_t count)
{
    return 0.5 + 4.5 * static_cast<double>(i) / static_cast<double>(count);
}

void NextFrame(TimerScheduler& scheduler)
{
    Engine::ClockDriver::BeginFrame(Engine::Time::Current(), FrameDelta);
    scheduler.Tick();
}

// Timers that are far from due: the tick only looks at the earliest.
void BM_TickWithPendingTimersNoneDue(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    const auto count = static_cast<std::size_t>(state.range(0));
    TimerScheduler scheduler;
    for (std::size_t i = 0; i < count; ++i) scheduler.Schedule(1e9 + static_cast<double>(i), [] {});
    for (auto _ : state) NextFrame(scheduler);
    state.counters["pending"] = static_cast<double>(scheduler.PendingCount());
}
BENCHMARK(BM_TickWithPendingTimersNoneDue)->Arg(10000);

// Periodic timers (polling) with periods of 0.5 to 5 s: about 60 of 10,000 fire in each frame.
void BM_TickPeriodicTimers(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    const auto count = static_cast<std::size_t>(state.range(0));
    TimerScheduler scheduler;
    std::int64_t fired = 0;
    for (std::size_t i = 0; i < count; ++i) scheduler.SchedulePeriodic(SpreadSeconds(i, count), [&fired] { ++fired; });
    for (auto _ : state) NextFrame(scheduler);
    state.counters["fired/frame"] = benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickPeriodicTimers)->Arg(10000);

// One-shot timers that start a successor when they fire, while 100 others per frame are cancelled
// and restarted (a cooldown pushed back): the queue stays at 10,000 live timers.
void BM_TickOneShotChurn(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    const auto count = static_cast<std::size_t>(state.range(0));
    TimerScheduler scheduler;
    std::vector<DisposableHandle> handles(count);
    std::int64_t fired = 0;
    std::function<void(std::size_t)> arm = [&](std::size_t i) {
        handles[i] = scheduler.Schedule(SpreadSeconds(i, count), [&, i] {
            ++fired;
            arm(i);
        });
    };
    for (std::size_t i = 0; i < count; ++i) arm(i);
    std::size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            next = (next + 97) % count;
            handles[next].Dispose();
            arm(next);
        }
        NextFrame(scheduler);
    }
    state.counters["fired/frame"] = benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
    state.counters["pending"] = static_cast<double>(scheduler.PendingCount());
}
BENCHMARK(BM_TickOneShotChurn)->Arg(10000);

// Observable timers as the ad manager uses them: subscribe, then let fire, 10,000 pending at a time.
void BM_ObservableTimerSubscribeAndFire(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    const auto count = static_cast<std::size_t>(state.range(0));
    TimerScheduler scheduler;
    std::int64_t fired = 0;
    std::function<void(std::size_t)> arm = [&](std::size_t i) {
        Orvik::Rx::Observable::Timer(SpreadSeconds(i, count), scheduler)->Subscribe([&, i](Orvik::Rx::Unit) {
            ++fired;
            arm(i);
        });
    };
    for (std::size_t i = 0; i < count; ++i) arm(i);
    for (auto _ : state) NextFrame(scheduler);
    state.counters["fired/frame"] = benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ObservableTimerSubscribeAndFire)->Arg(10000);

// One value to many subscribers of a subject.
void BM_SubjectOnNext(benchmark::State& state)
{
    Orvik::Rx::Subject<int> subject;
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) subject.Subscribe([&sum](int value) { sum += value; });
    for (auto _ : state) subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectOnNext)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
