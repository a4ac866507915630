#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

/// The cheapest useful behaviour: one add per frame.
class Counter : public Engine::Component {
public:
    std::int64_t m_count = 0;

protected:
    void Update() override { ++m_count; }
};

/// One frame of a world holding `range(0)` objects with one Counter each (one object per component);
/// reports the time per component per frame. Every frame also makes the LateUpdate call and, on five
/// frames of six at 1/60 s, a FixedUpdate call.
void BM_FrameDispatch(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    Engine::World world;
    Engine::World::SetCurrent(&world);
    std::vector<Counter*> counters;
    for (int i = 0; i < count; ++i) counters.push_back(world.CreateGameObject("Counter")->AddComponent<Counter>());
    world.Step(1.0f / 60.0f);  // Start runs here, outside the timing
    for (auto _ : state) world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(counters.front()->m_count);
    if (counters.back()->m_count != static_cast<std::int64_t>(state.iterations()) + 1) state.SkipWithError("a counter missed frames");
    // Seconds per component per frame, shown with an SI prefix ("7.5n" is 7.5 ns).
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
