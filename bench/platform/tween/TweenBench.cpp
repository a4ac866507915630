// One frame of the world loop with 10,000 running tweens and 10,000 pending game-time timers
// (target: under 1 ms per frame for both together).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int Count = 10000;
constexpr float FrameDelta = 1.0f / 60.0f;
// Long enough that nothing completes while the benchmark runs.
constexpr float LongDuration = 1.0e6f;

/// Ticks a timer scheduler in the update stage, where the frame loop runs timers.
class TimerTicker final : public Engine::IWorldSystem {
public:
    explicit TimerTicker(Orvik::Rx::TimerScheduler& scheduler) : m_scheduler(scheduler) {}
    void OnUpdate(Engine::World&) override { m_scheduler.Tick(); }

private:
    Orvik::Rx::TimerScheduler& m_scheduler;
};

// A world filled with the chosen load, plus the scheduler its ticker refers to. Members are
// destroyed in reverse order, which would end `timers` before `world`, so the destructor takes the
// world down by hand first.
struct Scene {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    Orvik::Rx::TimerScheduler timers;
    std::vector<Orvik::Rx::DisposableHandle> timerHandles;

    Scene(bool tweens, bool parented, bool withTimers)
    {
        Engine::World::SetCurrent(world.get());
        Engine::GameObject* parent = parented ? world->CreateGameObject("Track") : nullptr;
        if (parent) parent->GetTransform().SetPosition({540, 960, 0});
        if (tweens) {
            for (int i = 0; i < Count; ++i) {
                Engine::GameObject* arrow = world->CreateGameObject("Arrow", parent);
                // At 1/60 s a step, 1,000,000 s is about 60 million frames, so the tweens stay
                // active throughout. Each arrow gets its own target depth, from 0 to 9,999.
                Orvik::Tween::Move(arrow->GetTransform(), {0, 2000, static_cast<float>(i)}, LongDuration)
                    .SetEase(Orvik::Tween::Ease::Linear);
            }
        }
        if (withTimers) {
            world->AddSystem(std::make_unique<TimerTicker>(timers));
            timerHandles.reserve(Count);
            // Delays run from 1,000,000 to 1,009,999 s; a float still holds whole numbers exactly
            // at that size, so no two are equal.
            for (int i = 0; i < Count; ++i) timerHandles.push_back(timers.Schedule(LongDuration + i, [] {}));
        }
        // Done in the constructor, so this one-time work stays out of the timed loop.
        world->Step(FrameDelta);  // first updates: start values read
    }
    ~Scene()
    {
        timerHandles.clear();
        world.reset();
        Engine::World::SetCurrent(nullptr);
        Engine::ClockDriver::Reset(Engine::Time::Current());
    }
};

// Callers build the scene first, so only the steps are timed, not the setup.
void RunFrames(benchmark::State& state, Scene& scene)
{
    for (auto _ : state) scene.world->Step(FrameDelta);
}

void BM_FrameWithTweensAndTimers(benchmark::State& state)
{
    Scene scene(true, state.range(0) != 0, true);
    RunFrames(state, scene);
}
BENCHMARK(BM_FrameWithTweensAndTimers)->ArgName("parented")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state)
{
    Scene scene(true, state.range(0) != 0, false);
    RunFrames(state, scene);
}
BENCHMARK(BM_FrameWithTweens)->ArgName("parented")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTimers(benchmark::State& state)
{
    Scene scene(false, false, true);
    RunFrames(state, scene);
}
BENCHMARK(BM_FrameWithTimers)->Unit(benchmark::kMicrosecond);

/// Churn: 10,000 short tweens, each starting a new one when it completes (about 170 completions a frame).
void BM_FrameWithRestartingTweens(benchmark::State& state)
{
    Scene scene(false, false, false);
    std::vector<Engine::Transform*> targets;
    struct Restarter {
        // Each completion starts a move of one more unit along x from the transform's current
        // position, so the number of running tweens holds steady. The callback keeps a reference
        // to `t`, so the object must outlive its tween.
        static void Start(Engine::Transform& t, float duration)
        {
            Orvik::Tween::Move(t, t.Position() + glm::vec3(1, 0, 0), duration).OnComplete([&t, duration] { Start(t, duration); });
        }
    };
    for (int i = 0; i < Count; ++i) {
        Engine::GameObject* o = scene.world->CreateGameObject("Arrow");
        // Durations take 60 values from 1 s to 1 + 59/60 s, roughly 60 to 119 frames. Each value
        // is shared by 166 or 167 tweens, which spreads the completions over frames.
        Restarter::Start(o->GetTransform(), 1.0f + static_cast<float>(i % 60) / 60.0f);
    }
    RunFrames(state, scene);
}
BENCHMARK(BM_FrameWithRestartingTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
