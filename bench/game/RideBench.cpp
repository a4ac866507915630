#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameTypes.h"
#include "game/play/Bot.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

/// One ride of the first level on a fresh install (the first-run tutorial included), played the way a
/// player does through the bot: the scene loads, the start button is tapped, the gas held, every arrow
/// swiped the right way, the result panel's button tapped. Returns the frames it took, or -1 when the
/// ride did not complete.
int Ride()
{
    Engine::PlayerPrefs::UseMemory();
    Engine::Input::Reset();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Game::AddGameSystems(world);
    int frames = -1;
    if (world.LoadSceneNow("Main")) {
        Game::Play::Bot bot(Game::Play::BotMode::Correct, 1);
        int frame = 0;
        for (; !bot.Finished() && frame < 20000; ++frame) {
            bot.BeforeFrame(world);
            world.Step(FrameDelta);
            bot.AfterFrame(world);
        }
        if (bot.Finished() && !bot.Rides().empty() && bot.Rides().front().outcome == Game::Play::RideOutcome::Complete)
            frames = frame;
    }
    Engine::World::SetCurrent(nullptr);
    return frames;
}

/// Whole rides of the first level at 1/60 s frames, scene loads included; "frames_per_second" is the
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
