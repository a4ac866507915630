#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// Launches `orvik_headless --headless --frames N` on the main scene and times it from spawn to exit;
/// reports the child's peak resident memory and its CPU time (user and system, the figure a loaded
/// machine bends least). Linux folds the launcher's own peak into the child's at exec, so the
/// launcher's peak is shown beside it: a child figure above it is the game's own.
void BM_HeadlessStartup(benchmark::State& state)
{
    const std::string frames = std::to_string(state.range(0));
    std::string pattern = (std::filesystem::temp_directory_path() / "orvik-startup-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    const std::string dataDir = pattern;
    const std::string content = ORVIK_SOURCE_DIR "/content";
    std::vector<std::string> args = {ORVIK_HEADLESS_PATH, "--headless", "--frames", frames, "--content", content, "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    long peakKb = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the game could not be started");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakKb = std::max(peakKb, usage.ru_maxrss);
        cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["launcher_rss_MB"] = static_cast<double>(self.ru_maxrss) / 1024.0;
    state.counters["cpu_ms"] = state.iterations() > 0 ? cpuSeconds * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_HeadlessStartup)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
