// Frame times on Mesa's software GL, offscreen: a synthetic level (about 300 lit meshes, sky, fog, 20
// screen images and one text) at 1080 x 1920, the game's own scene riding each stored level, and the
// start to the first frame. Each states Mesa's rasteriser thread count in its name. Run with
// --screenshot PATH to write one frame of the synthetic level instead of timing it, or with
// --scene-screenshot LEVEL FRAMES PATH for the game's scene FRAMES frames into a ride of stored LEVEL.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/render/GameScene.h"
#include "bench/engine/render/LevelScene.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RegisterUiTypes.h"

namespace {

/// The level on an offscreen surface of the canvas' reference size.
struct LevelFixture {
    Engine::Window window;
    std::unique_ptr<Engine::World> world;
    Engine::Renderer* renderer = nullptr;
    Engine::Bench::LevelSceneCounts counts;

    bool Open(std::string& error)
    {
        Engine::Application::SetContentPath(Engine::Bench::BenchContentPath());
        Engine::RegisterRenderTypes();
        Engine::UI::RegisterUiTypes();
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = 1080;
        settings.height = 1920;
        if (!window.Open(settings, error)) return false;
        world = std::make_unique<Engine::World>();
        Engine::World::SetCurrent(world.get());
        world->AddSystem(std::make_unique<Engine::UI::EventSystem>());
        renderer = &world->AddSystem(std::make_unique<Engine::Renderer>(window));
        counts = Engine::Bench::BuildLevelScene(*world);
        return true;
    }

    ~LevelFixture()
    {
        world.reset();
        Engine::World::SetCurrent(nullptr);
        Engine::ShaderGlobals::Clear();
        Engine::RenderSettings::Reset();
    }
};

/// Records the machine's state beside a frame-time figure.
void CountRunState(benchmark::State& state)
{
    state.counters["mesa_threads"] = Engine::Bench::MesaThreads();
    state.counters["load_avg"] = Engine::Bench::LoadAverage();
}

/// "cpu_ms" is the process's CPU time per frame over all its threads, since `cpuStart`.
void CountCpuPerFrame(benchmark::State& state, double cpuStart)
{
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_ms"] = (Engine::Bench::ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
}

/// The argument is Mesa's rasteriser thread count (-1: the driver's default, one per core).
void BM_LevelFrameOffscreen1080x1920(benchmark::State& state)
{
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(0)));
    LevelFixture fixture;
    std::string error;
    if (!fixture.Open(error)) {
        state.SkipWithError(("no offscreen GLES context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) fixture.world->Step(1.0f / 60.0f);  // uploads and shader variants
    glFinish();
    const double cpuStart = Engine::Bench::ProcessCpuSeconds();
    for (auto _ : state) {
        fixture.world->Step(1.0f / 60.0f);
        glFinish();
    }
    CountCpuPerFrame(state, cpuStart);
    const auto& stats = fixture.renderer->Statistics();
    state.counters["meshes"] = fixture.counts.meshes;
    state.counters["screen_elements"] = fixture.counts.screenElements;
    state.counters["draws"] = stats.drawCalls;
    state.counters["culled"] = stats.culled;
    CountRunState(state);
}
BENCHMARK(BM_LevelFrameOffscreen1080x1920)
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// Opens the game's scene at 1080 x 1920 on stored level `range(0)` with `range(1)` Mesa threads and
/// starts a ride past its first frames; false (the benchmark skipped) when the scene doesn't open.
bool StartTimedRide(benchmark::State& state, Engine::Bench::GameScene& scene)
{
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(1)));
    std::string error;
    if (!scene.Open(1080, 1920, static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    scene.StartRide();
    for (int i = 0; i < 3; ++i) scene.Frame();
    glFinish();
    return true;
}

/// Frames of the game's own scene during a ride of stored level `range(0)` at 1080 x 1920, with
/// `range(1)` Mesa threads. Registered in main() for every level the content holds.
void BM_GameSceneFrame1080x1920(benchmark::State& state)
{
    Engine::Bench::GameScene scene;
    if (!StartTimedRide(state, scene)) return;
    const double cpuStart = Engine::Bench::ProcessCpuSeconds();
    double submit = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        submit += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glFinish();
    }
    CountCpuPerFrame(state, cpuStart);
    // The main thread's part of a frame (logic, draw calls, the driver's vertex work and binning); the
    // rest of the frame's time is the rasterisers' work after it.
    state.counters["submit_ms"] = submit / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto& stats = scene.GetRenderer().Statistics();
    state.counters["placed_level"] = scene.PlacedLevel();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["screen_draws"] = stats.screenDrawCalls;
    CountRunState(state);
}

/// The same ride as BM_GameSceneFrame1080x1920 timed as the game's loop runs it: no glFinish per frame,
/// so the driver rasterises one frame while the next one's logic, vertices and binning run (the swap
/// keeps at most one frame queued). The time per frame is the frame rate the game gets.
void BM_GameSceneFramePipelined1080x1920(benchmark::State& state)
{
    Engine::Bench::GameScene scene;
    if (!StartTimedRide(state, scene)) return;
    const double cpuStart = Engine::Bench::ProcessCpuSeconds();
    for (auto _ : state) scene.Frame();
    glFinish();
    CountCpuPerFrame(state, cpuStart);
    state.counters["placed_level"] = scene.PlacedLevel();
    CountRunState(state);
}

/// Frames of the game's scene during the first stunt of stored level 1 (the slowed-down jump with the
/// swipe arrows, the invisible swipe surface over the whole screen), at 1080 x 1920 with `range(0)` Mesa
/// threads. The ride runs until the swipe surface shows; "in_stunt" is the share of the timed frames
/// it still showed in.
void BM_GameSceneStuntFrame1080x1920(benchmark::State& state)
{
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(0)));
    Engine::Bench::GameScene scene;
    std::string error;
    if (!scene.Open(1080, 1920, 1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.StartRide();
    auto inStunt = [&] {
        const Engine::GameObject* surface = scene.GetWorld().Find("SwipeSurface");
        return surface && surface->ActiveInHierarchy();
    };
    for (int i = 0; i < 1200 && !inStunt(); ++i) scene.Frame();
    if (!inStunt()) {
        state.SkipWithError("the ride never reached its stunt");
        return;
    }
    glFinish();
    int stuntFrames = 0;
    const double cpuStart = Engine::Bench::ProcessCpuSeconds();
    for (auto _ : state) {
        scene.Frame();
        glFinish();
        stuntFrames += inStunt() ? 1 : 0;
    }
    CountCpuPerFrame(state, cpuStart);
    state.counters["in_stunt"] = static_cast<double>(stuntFrames) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    CountRunState(state);
}
BENCHMARK(BM_GameSceneStuntFrame1080x1920)
    ->ArgName("threads")
    ->Arg(2)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

/// Offscreen start to the first frame finished at 540 x 960: the surface and context, the scene load
/// with stored level 0, the first frame's shader programs and draws. Mesa's own start (loading the
/// driver, LLVM) is inside; a process started afresh also pays for loading its libraries.
void BM_OffscreenStartToFirstFrame540x960(benchmark::State& state)
{
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto scene = std::make_unique<Engine::Bench::GameScene>();
        std::string error;
        if (!scene->Open(540, 960, 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        scene->Frame();
        glFinish();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    CountRunState(state);
}
BENCHMARK(BM_OffscreenStartToFirstFrame540x960)
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The child side of BM_FreshProcessToFirstFrame540x960: from main() to the first frame finished, in
/// a process of its own; prints "first_frame_ms <ms> open_ms <ms>".
int RunFirstFrameChild()
{
    const auto start = std::chrono::steady_clock::now();
    Engine::Bench::GameScene::RegisterTypes();
    Engine::Bench::GameScene scene;
    std::string error;
    if (!scene.Open(540, 960, 0, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto opened = std::chrono::steady_clock::now();
    scene.Frame();
    glFinish();
    const auto done = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("first_frame_ms %f open_ms %f\n", ms(done - start), ms(opened - start));
    return 0;
}

/// Start to the first frame in a fresh process each time (this program started again), at 540 x 960
/// with `range(0)` Mesa threads; `range(1)` 0 turns Mesa's shader cache off, so every shader is
/// compiled from its source as on the first launch after an install. The time is the child's own,
/// from its main() (the dynamic loading before main() is left out); "open_ms" is the part before the
/// frame (context, types, scene load).
void BM_FreshProcessToFirstFrame540x960(benchmark::State& state)
{
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(0)));
    if (state.range(1) == 0) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --first-frame-child";
    double open = 0.0;
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        double first = -1.0;
        char line[256];
        while (pipe && std::fgets(line, sizeof(line), pipe.get())) std::sscanf(line, "first_frame_ms %lf open_ms %lf", &first, &open);
        if (first < 0.0) {
            state.SkipWithError("the child run failed");
            break;
        }
        state.SetIterationTime(first / 1000.0);
    }
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    state.counters["open_ms"] = open;
    state.counters["load_avg"] = Engine::Bench::LoadAverage();
}
BENCHMARK(BM_FreshProcessToFirstFrame540x960)
    ->ArgNames({"threads", "shader_cache"})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

/// The least of a benchmark's repetitions, beside their mean and median: on a machine shared with other
/// work the fastest run is the one least disturbed.
double Least(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

int WriteScreenshot(const std::string& path)
{
    LevelFixture fixture;
    std::string error;
    if (!fixture.Open(error)) {
        std::fprintf(stderr, "no offscreen GLES context: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 3; ++i) fixture.world->Step(1.0f / 60.0f);
    if (!fixture.renderer->CaptureFrame().WritePng(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%d meshes, %d screen elements, %d text; %d draws; wrote %s\n", fixture.counts.meshes,
                fixture.counts.screenElements, fixture.counts.texts, fixture.renderer->Statistics().drawCalls, path.c_str());
    return 0;
}

/// One frame of the game's scene after `frames` frames of a ride of stored level `level`, at 1080 x 1920.
int WriteSceneScreenshot(int level, int frames, const std::string& path)
{
    Engine::Bench::GameScene scene;
    std::string error;
    if (!scene.Open(1080, 1920, level, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scene.StartRide();
    for (int i = 0; i < frames; ++i) scene.Frame();
    if (!scene.GetRenderer().CaptureFrame().WritePng(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("level %d after %d frames of the ride: wrote %s\n", scene.PlacedLevel(), frames, path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    auto console = std::make_shared<Engine::ConsoleLogSink>();
    Engine::Log::AddSink(console);
    if (argc == 2 && std::strcmp(argv[1], "--first-frame-child") == 0) return RunFirstFrameChild();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return WriteScreenshot(argv[i + 1]);
    if (argc == 5 && std::strcmp(argv[1], "--scene-screenshot") == 0) {
        Engine::Bench::GameScene::RegisterTypes();
        return WriteSceneScreenshot(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    Engine::Bench::GameScene::RegisterTypes();
    const int levels = Engine::Bench::GameScene::CountLevels();
    for (int level = 0; level < levels; ++level)
        for (int threads : {2, 4})
            benchmark::RegisterBenchmark("BM_GameSceneFrame1080x1920", BM_GameSceneFrame1080x1920)
                ->ArgNames({"level", "threads"})
                ->Args({level, threads})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5)
                ->ComputeStatistics("min", Least)
                ->ReportAggregatesOnly(true);
    for (int level = 0; level < levels; ++level)
        benchmark::RegisterBenchmark("BM_GameSceneFramePipelined1080x1920", BM_GameSceneFramePipelined1080x1920)
            ->ArgNames({"level", "threads"})
            ->Args({level, 2})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ComputeStatistics("min", Least)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
