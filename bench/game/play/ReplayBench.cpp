// Replaying recorded rides headless: the whole loop a --replay --headless run makes (the file's input
// fed through Engine::Input, every frame stepped, every pose checked against the recording). The
// target is 20,000 game frames per second on the project machine; "meets_target" says whether it did.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameTypes.h"
#include "game/play/Bot.h"
#include "game/play/PlaySession.h"
#include "game/play/Replay.h"
#include "game/play/ReplayPlayer.h"
#include "game/play/ReplayRecorder.h"

namespace {

using namespace Game::Play;

constexpr float FrameDelta = 1.0f / 60.0f;
constexpr double TargetFramesPerSecond = 20000.0;

void Setup()
{
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Engine::Screen::SetSize(1080, 1920);
    Game::RegisterGameTypes();
}

/// A correct bot ride of `level` (a later run, no tutorial), recorded the way --record does.
Replay RecordRide(int level)
{
    const std::map<std::string, int> store{{"Level", level}, {"Tutorial", 0}, {"SkyBoxMaterials", 0}};
    UseMemoryStore(store);
    Engine::Input::Reset();
    Engine::Random::InitState(0);
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Game::AddGameSystems(world);
    Replay replay;
    {
        ReplayRecorder recorder(MakeHeader("Main", store, 1080, 1920, 0));
        if (world.LoadSceneNow("Main")) {
            Bot bot(BotMode::Correct, 1);
            for (int frame = 0; !bot.Finished() && frame < 20000; ++frame) {
                bot.BeforeFrame(world);
                recorder.BeginFrame(FrameDelta);
                world.Step(FrameDelta);
                recorder.EndFrame();
                bot.AfterFrame(world);
            }
            if (bot.Rides().empty() || bot.Rides().front().outcome != RideOutcome::Complete) replay.frames.clear();
            else replay = recorder.Recording();
        }
    }
    Engine::World::SetCurrent(nullptr);
    return replay;
}

/// Plays a replay from its scene load to its last frame; false when it can't be played or diverged.
bool Play(const Replay& replay)
{
    Engine::Input::Reset();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Game::AddGameSystems(world);
    ReplayPlayer player(replay);
    std::string error;
    bool ok = player.Prepare(error) && world.LoadSceneNow(replay.header.scene);
    while (ok && !player.Done()) {
        world.Step(player.BeginFrame());
        player.EndFrame();
    }
    Engine::World::SetCurrent(nullptr);
    return ok && !player.Diverged();
}

/// Every level's correct ride, replayed in turn; "frames_per_second" counts replayed game frames.
void BM_ReplayWholeRides(benchmark::State& state)
{
    Setup();
    std::vector<std::string> levels;
    std::string error;
    if (!ReadLevelTemplates("Main", levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Replay> replays;
    for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
        replays.push_back(RecordRide(level));
        if (replays.back().frames.empty()) {
            state.SkipWithError(("the bot's ride of " + levels[static_cast<std::size_t>(level)] + " did not complete").c_str());
            return;
        }
    }
    std::int64_t frames = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Replay& replay : replays) {
            if (!Play(replay)) {
                state.SkipWithError("a replay could not be played or diverged");
                return;
            }
            frames += static_cast<std::int64_t>(replay.frames.size());
        }
    }
    state.counters["rides"] = static_cast<double>(replays.size());
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["meets_target"] = seconds > 0.0 && static_cast<double>(frames) / seconds >= TargetFramesPerSecond ? 1.0 : 0.0;
}
BENCHMARK(BM_ReplayWholeRides)->Unit(benchmark::kMillisecond);

/// Reading a ride's replay file text (JSON Lines) back into frames.
void BM_ParseReplay(benchmark::State& state)
{
    Setup();
    std::vector<std::string> levels;
    std::string error;
    ReadLevelTemplates("Main", levels, error);
    const std::string text = WriteReplay(RecordRide(static_cast<int>(levels.size()) - 1));
    for (auto _ : state) {
        ReplayParseResult parsed = ParseReplay(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
