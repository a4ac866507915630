// The main thread's cost of particles per frame: simulating N live particles by one frame and building
// their camera-facing mesh. The game's three effects hold at most 480 between them (dust 160, sparks
// 120, confetti 200); the budget is 0.25 ms of a 16.7 ms frame for that many.

#include <benchmark/benchmark.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

void BM_ParticlesFrame(benchmark::State& state)
{
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Engine::RegisterRenderTypes();
    auto world = std::make_unique<Engine::World>();
    Engine::World::SetCurrent(world.get());
    auto* fx = world->CreateGameObject("Fx")->AddComponent<Engine::ParticleSystem>();
    const int count = static_cast<int>(state.range(0));
    fx->SetMaxParticles(count);
    const glm::quat view = glm::quat(glm::radians(glm::vec3(15, 10, 0)));
    for (auto _ : state) {
        // Keep the system full: the particles that ended are replaced (lifetimes 0.5 to 1 s).
        if (static_cast<int>(fx->ParticleCount()) < count) {
            state.PauseTiming();
            fx->Emit(count - static_cast<int>(fx->ParticleCount()));
            state.ResumeTiming();
        }
        fx->Simulate(1.0f / 60.0f);
        fx->BuildMesh(view);
        benchmark::DoNotOptimize(fx->DrawnMesh()->Version());
    }
    state.counters["particles"] = static_cast<double>(count);
    world.reset();
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_ParticlesFrame)->Arg(200)->Arg(480)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
