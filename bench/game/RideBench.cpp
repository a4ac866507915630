#include <benchmark/benchmark.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/runtime/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/flow/PhaseController.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

/// Screen centre of the active element with this name, in pixels.
glm::vec2 CenterOf(Engine::World& world, const std::string& name)
{
    Engine::UI::Canvas::ForceUpdateCanvases(world);
    return world.Find(name)->GetComponent<Engine::UI::RectTransform>()->ScreenCenter();
}

/// One ride of the test level on a fresh install, as a player makes it: the scene loads, the start
/// button is tapped, the gas is held until the level-complete panel shows. Returns the frames it took,
/// or -1 when the ride did not complete.
int Ride()
{
    Engine::PlayerPrefs::UseMemory();
    Engine::Input::Reset();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Game::AddGameSystems(world);
    if (!world.LoadSceneNow("Main")) return -1;
    int frames = 0;
    world.Step(FrameDelta);
    ++frames;
    const glm::vec2 start = CenterOf(world, "StartButton");
    Engine::Input::FeedPointerDown(0, start);
    Engine::Input::FeedPointerUp(0, start);
    world.Step(FrameDelta);
    ++frames;
    Engine::Input::FeedPointerDown(0, CenterOf(world, "GasButton"));
    for (; frames < 20000; ++frames) {
        world.Step(FrameDelta);
        const Game::PhaseController* phases = Game::PhaseController::Instance();
        if (phases && phases->CurrentPhase() == Game::Phase::FourthPhase) break;
    }
    Engine::World::SetCurrent(nullptr);
    return frames < 20000 ? frames + 1 : -1;
}

/// Whole rides of the test level at 1/60 s frames, scene loads included; "frames_per_second" is the
/// rate of game frames the machine runs through.
void BM_WholeRide(benchmark::State& state)
{
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Engine::Screen::SetSize(1080, 1920);
    Game::RegisterGameTypes();
    std::int64_t frames = 0;
    int lastRide = 0;
    for (auto _ : state) {
        lastRide = Ride();
        if (lastRide < 0) {
            state.SkipWithError("the ride did not complete");
            return;
        }
        frames += lastRide;
    }
    state.counters["frames_per_ride"] = lastRide;
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
