// Peak memory of long rendered runs. Each run is a process of its own (this program started again
// with --child), so that its peak resident size is its own: the driver's floor (a minimal SDL + GLES
// program that clears and swaps an offscreen surface) and the game's scene riding for the same number
// of frames at the same size. Run with --benchmark_filter and the usual options; the children print
// "frame <n> rss_kb <now> peak_kb <peak>" lines that the parent reads, and at the end one
// "split anon_kb <a> file_kb <f> driver_kb <d>" line: where the resident pages are (anonymous memory:
// heaps, ours and the driver's; file pages: code of every library; of those, the GL driver's and LLVM's).

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/engine/render/GameScene.h"

namespace {

constexpr int Frames = 12000;
constexpr int SampleEvery = 600;
constexpr int Width = 540;
constexpr int Height = 960;

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Sample(int frame) { std::printf("frame %d rss_kb %ld peak_kb %ld\n", frame, ResidentKb(), PeakKb()); }

/// Resident pages by kind, from /proc/self/smaps.
void SampleSplit()
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line, mapping;
    long anon = 0, file = 0, driver = 0;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            const long kb = std::strtol(line.c_str() + 4, nullptr, 10);
            const bool isFile = !mapping.empty() && mapping[0] == '/';
            (isFile ? file : anon) += kb;
            if (isFile && (mapping.find("libLLVM") != std::string::npos || mapping.find("/dri/") != std::string::npos)) driver += kb;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
                   line.find(':') > line.find(' ')) {
            // "start-end perms offset dev inode [path]": the path is the sixth field.
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i) fields >> skip;
            mapping.clear();
            fields >> mapping;
        }
    }
    std::printf("split anon_kb %ld file_kb %ld driver_kb %ld\n", anon, file, driver);
}

/// The driver's floor: a surface like the game's, cleared and swapped every frame.
int RunFloor(int frames)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    for (int frame = 1; frame <= frames; ++frame) {
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(window);
        if (frame % SampleEvery == 0) Sample(frame);
    }
    SampleSplit();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

/// The game's scene, stored level 0, ridden (and ridden again after each reload) for `frames` frames.
int RunGame(int frames)
{
    Engine::Bench::GameScene::RegisterTypes();
    Engine::Bench::GameScene scene;
    std::string error;
    if (!scene.Open(Width, Height, 0, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scene.StartRide();
    for (int frame = 1; frame <= frames; ++frame) {
        scene.Frame();
        if (frame % SampleEvery == 0) Sample(frame);
    }
    SampleSplit();
    return 0;
}

struct Samples {
    std::vector<long> frame, rss, peak;
    long anon = 0, file = 0, driver = 0;
};

/// Runs this program again as `--child kind` and reads its samples; empty when it fails.
Samples RunChild(const char* kind, int frames)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --child " + kind + " " + std::to_string(frames);
    Samples samples;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return samples;
    long frame = 0, rss = 0, peak = 0;
    char line[256];
    while (std::fgets(line, sizeof(line), pipe.get()))
        if (std::sscanf(line, "frame %ld rss_kb %ld peak_kb %ld", &frame, &rss, &peak) == 3) {
            samples.frame.push_back(frame);
            samples.rss.push_back(rss);
            samples.peak.push_back(peak);
        } else {
            std::sscanf(line, "split anon_kb %ld file_kb %ld driver_kb %ld", &samples.anon, &samples.file, &samples.driver);
        }
    return samples;
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

/// Peak resident sizes of the floor and of the game over `range(0)` frames with `range(1)` Mesa threads
/// (-1: the driver's default). "growth_after_600_mb" is the game's peak at the end less its peak at frame 600.
void BM_RenderedRunPeakMemory540x960(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    Engine::Bench::SetMesaThreads(static_cast<int>(state.range(1)));
    Samples floor, game;
    for (auto _ : state) {
        floor = RunChild("floor", frames);
        game = RunChild("game", frames);
    }
    if (floor.peak.empty() || game.peak.size() < 2) {
        state.SkipWithError("a child run failed");
        return;
    }
    state.counters["floor_peak_mb"] = Mb(floor.peak.back());
    state.counters["peak_mb"] = Mb(game.peak.back());
    state.counters["over_floor_mb"] = Mb(game.peak.back() - floor.peak.back());
    state.counters["peak_at_600_mb"] = Mb(game.peak.front());
    state.counters["growth_after_600_mb"] = Mb(game.peak.back() - game.peak.front());
    state.counters["rss_end_mb"] = Mb(game.rss.back());
    // Where the game's pages at the end lie beyond the floor's: anonymous memory (our data and the
    // driver's copies, programs and buffers) and library code (the driver's and LLVM's among it).
    state.counters["anon_over_floor_mb"] = Mb(game.anon - floor.anon);
    state.counters["file_over_floor_mb"] = Mb(game.file - floor.file);
    state.counters["driver_code_over_floor_mb"] = Mb(game.driver - floor.driver);
    state.counters["load_avg"] = Engine::Bench::LoadAverage();
}
BENCHMARK(BM_RenderedRunPeakMemory540x960)
    ->ArgNames({"frames", "threads"})
    ->Args({Frames, -1})
    ->Args({Frames, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::atoi(argv[3]);
        if (std::strcmp(argv[2], "floor") == 0) return RunFloor(frames);
        return RunGame(frames);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
