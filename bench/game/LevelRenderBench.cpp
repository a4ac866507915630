// Frame time of a shipped level of the game scene rendered offscreen at 1080 x 1920 on Mesa's software GL,
// with the scene's look on (fog, colour grading, vignette, swaying trees): the level is loaded, the start
// tapped and the gas held, and the timed frames are the ride's own, run-up, jump and stunt screen
// included. Mesa's thread count comes from LP_NUM_THREADS. Run with --screenshot PATH to write one frame of
// the run-up instead of timing it; --level N picks the level (0-based, 7 unless given).

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "bench/support/MesaThreads.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/flow/PhaseController.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
int g_level = 7;

/// The game scene on a shipped level, on an offscreen surface of the canvas' reference size, ridden with
/// the gas held from the start.
struct LevelRideFixture {
    Engine::Window window;
    std::unique_ptr<Engine::World> world;
    Engine::Renderer* renderer = nullptr;

    bool Open(std::string& error)
    {
        Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = 1080;
        settings.height = 1920;
        if (!window.Open(settings, error)) return false;
        window.SyncScreen();
        Game::RegisterGameTypes();
        Engine::PlayerPrefs::UseMemory();
        Engine::PlayerPrefs::SetInt("Level", g_level);
        Engine::PlayerPrefs::SetInt("Tutorial", 0);
        Engine::Input::Reset();
        world = std::make_unique<Engine::World>();
        Engine::World::SetCurrent(world.get());
        Game::AddGameSystems(*world);
        renderer = &world->AddSystem(std::make_unique<Engine::Renderer>(window));
        if (!world->LoadSceneNow("Main")) {
            error = "the game scene did not load";
            return false;
        }
        world->Step(FrameDelta);
        const glm::vec2 start = CenterOf("StartButton");
        Engine::Input::FeedPointerDown(0, start);
        Engine::Input::FeedPointerUp(0, start);
        world->Step(FrameDelta);
        Engine::Input::FeedPointerDown(0, CenterOf("GasButton"));
        return true;
    }

    glm::vec2 CenterOf(const std::string& name)
    {
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        return world->Find(name)->GetComponent<Engine::UI::RectTransform>()->ScreenCenter();
    }

    ~LevelRideFixture()
    {
        world.reset();
        Engine::World::SetCurrent(nullptr);
        Engine::ShaderGlobals::Clear();
        Engine::RenderSettings::Reset();
    }
};


/// Frames of the ride from the start on: 300 frames per repetition cover the run-up, the lip and the
/// first of the slow-motion stunt on every level.
void BM_ShippedLevelFrame1080x1920(benchmark::State& state)
{
    LevelRideFixture fixture;
    std::string error;
    if (!fixture.Open(error)) {
        state.SkipWithError(("no game scene offscreen: " + error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) fixture.world->Step(FrameDelta);  // uploads and shader variants
    glFinish();
    for (auto _ : state) {
        fixture.world->Step(FrameDelta);
        glFinish();
    }
    const auto& stats = fixture.renderer->Statistics();
    state.counters["level"] = g_level + 1;
    state.counters["draws"] = stats.drawCalls;
    state.counters["culled"] = stats.culled;
    state.counters["mesa_threads"] = Bench::CountMesaThreads();
    const Game::PhaseController* phases = Game::PhaseController::Instance();
    state.counters["phase_reached"] = phases ? static_cast<int>(phases->CurrentPhase()) : -1;
}
BENCHMARK(BM_ShippedLevelFrame1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int WriteScreenshot(const std::string& path)
{
    LevelRideFixture fixture;
    std::string error;
    if (!fixture.Open(error)) {
        std::fprintf(stderr, "no game scene offscreen: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 60; ++i) fixture.world->Step(FrameDelta);
    if (!fixture.renderer->CaptureFrame().WritePng(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("level %d: %d draws, %d culled; wrote %s\n", g_level + 1, fixture.renderer->Statistics().drawCalls,
                fixture.renderer->Statistics().culled, path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    auto console = std::make_shared<Engine::ConsoleLogSink>();
    Engine::Log::AddSink(console);
    const char* screenshot = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0) g_level = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
    }
    if (screenshot) return WriteScreenshot(screenshot);
    // --level N is ours; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            ++i;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
