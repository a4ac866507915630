/*
 * Measures what a frame costs a RoutineScheduler holding 10,000 coroutines under four loads: all
 * resuming, staggered waits, all waiting, and short-lived routines. Each benchmark resets the
 * clock, then times a loop that begins a frame on that clock and ticks the scheduler. The first
 * three start their routines before timing; the last starts a new batch inside it. Routines report
 * back through a shared step counter.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/time/Time.h"

namespace {

using Engine::Routine;
using Engine::RoutineScheduler;
using Engine::Time;

constexpr int RoutineCount = 10000;
constexpr float FrameDelta = 1.0f / 60.0f;

Routine EveryFrame(long* steps)
{
    for (;;) {
        ++*steps;
        co_await Engine::WaitForNextFrame{};
    }
}

Routine EverySeconds(float seconds, long* steps)
{
    for (;;) {
        ++*steps;
        co_await Engine::WaitForSeconds{seconds};
    }
}

void ReportPerFrame(benchmark::State& state, long steps)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * RoutineCount);
    // The divisor is one more than the timed frames because a routine also counts a step before
    // its first wait. With 99 iterations, 1,000,000 steps show as 10,000. If no wait ends, the
    // 10,000 initial steps still show as 100, not zero.
    state.counters["resumes/frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations() + 1);
}

// Every routine resumes every frame: the scheduler's full per-frame cost for 10,000 routines.
void BM_TickAllResumeEachFrame(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    RoutineScheduler scheduler;
    long steps = 0;
    // Holds a reference to each owner until the benchmark returns, so no owner expires while
    // frames are timed.
    std::vector<std::shared_ptr<int>> owners;
    for (int i = 0; i < RoutineCount; ++i) {
        owners.push_back(std::make_shared<int>(i));
        scheduler.Start(owners.back().get(), owners.back(), EveryFrame(&steps));
    }
    for (auto _ : state) {
        Engine::ClockDriver::BeginFrame(Engine::Time::Current(), FrameDelta);
        scheduler.Tick();
    }
    ReportPerFrame(state, steps);
}
BENCHMARK(BM_TickAllResumeEachFrame)->Unit(benchmark::kMicrosecond);

// Waits of 0 to 1 s spread over the routines: most are checked, some resume, each frame.
void BM_TickStaggeredWaits(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    RoutineScheduler scheduler;
    long steps = 0;
    std::vector<std::shared_ptr<int>> owners;
    for (int i = 0; i < RoutineCount; ++i) {
        owners.push_back(std::make_shared<int>(i));
        // The cast comes before the division, as integer division would make every wait zero.
        // Routine 30 waits 0.5 s, routine 59 about 0.98 s, and routine 60 starts again at 0.
        scheduler.Start(owners.back().get(), owners.back(), EverySeconds(static_cast<float>(i % 60) / 60.0f, &steps));
    }
    for (auto _ : state) {
        Engine::ClockDriver::BeginFrame(Engine::Time::Current(), FrameDelta);
        scheduler.Tick();
    }
    ReportPerFrame(state, steps);
}
BENCHMARK(BM_TickStaggeredWaits)->Unit(benchmark::kMicrosecond);

// Nobody resumes: the cost of checking 10,000 pending waits.
void BM_TickAllWaiting(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    RoutineScheduler scheduler;
    long steps = 0;
    std::vector<std::shared_ptr<int>> owners;
    for (int i = 0; i < RoutineCount; ++i) {
        owners.push_back(std::make_shared<int>(i));
        // At 1/60 s a frame this wait spans about 60 billion frames, far beyond a run.
        scheduler.Start(owners.back().get(), owners.back(), EverySeconds(1.0e9f, &steps));
    }
    for (auto _ : state) {
        Engine::ClockDriver::BeginFrame(Engine::Time::Current(), FrameDelta);
        scheduler.Tick();
    }
    ReportPerFrame(state, steps);
}
BENCHMARK(BM_TickAllWaiting)->Unit(benchmark::kMicrosecond);

// Starting 10,000 routines that wait one frame and end: creation, one resume and teardown per frame.
void BM_StartResumeAndEnd(benchmark::State& state)
{
    Engine::ClockDriver::Reset(Engine::Time::Current());
    RoutineScheduler scheduler;
    long steps = 0;
    // The counter is a parameter, so the pointer is copied into each coroutine frame; a capture
    // would live in the lambda object instead.
    auto once = [](long* steps) -> Routine {
        co_await Engine::WaitForNextFrame{};
        ++*steps;
    };
    for (auto _ : state) {
        for (int i = 0; i < RoutineCount; ++i) scheduler.Start(nullptr, {}, once(&steps));
        Engine::ClockDriver::BeginFrame(Engine::Time::Current(), FrameDelta);
        scheduler.Tick();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * RoutineCount);
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_StartResumeAndEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
