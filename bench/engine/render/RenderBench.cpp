// Frame time of a synthetic level (about 300 lit meshes, sky, fog, 20 screen images and one text)
// rendered offscreen at 1080 x 1920 on Mesa's software GL. Run with --screenshot PATH to write one
// frame of the scene instead of timing it.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/render/LevelScene.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Window.h"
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
        Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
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

/// Threads Mesa's llvmpipe started for rasterising (named "llvmpipe-N").
int MesaThreads()
{
    int threads = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads += name.rfind("llvmpipe", 0) == 0;
    }
    return threads;
}

void BM_LevelFrameOffscreen1080x1920(benchmark::State& state)
{
    LevelFixture fixture;
    std::string error;
    if (!fixture.Open(error)) {
        state.SkipWithError(("no offscreen GLES context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) fixture.world->Step(1.0f / 60.0f);  // uploads and shader variants
    glFinish();
    for (auto _ : state) {
        fixture.world->Step(1.0f / 60.0f);
        glFinish();
    }
    const auto& stats = fixture.renderer->Statistics();
    state.counters["meshes"] = fixture.counts.meshes;
    state.counters["screen_elements"] = fixture.counts.screenElements;
    state.counters["draws"] = stats.drawCalls;
    state.counters["culled"] = stats.culled;
    state.counters["mesa_threads"] = MesaThreads();
}
BENCHMARK(BM_LevelFrameOffscreen1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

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

}  // namespace

int main(int argc, char** argv)
{
    auto console = std::make_shared<Engine::ConsoleLogSink>();
    Engine::Log::AddSink(console);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return WriteScreenshot(argv[i + 1]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
