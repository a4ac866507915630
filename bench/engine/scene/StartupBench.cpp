#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

extern char** environ;

namespace {

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// One `orvik_headless --headless --frames N` on the main scene, spawned with a pipe on descriptor 3 through which the game writes the end of its first frame (ORVIK_FIRST_FRAME_FD).
class HeadlessRun {
public:
    explicit HeadlessRun(int frames) : m_frames(std::to_string(frames))
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvik-startup-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dataDir = pattern;
    }
    ~HeadlessRun()
    {
        std::error_code ec;
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ec);
    }
    bool Ready() const { return !m_dataDir.empty(); }

    struct Result {
        double firstFrameSeconds = 0.0;  ///< spawn to the end of the first frame
        double exitSeconds = 0.0;        ///< spawn to the child reaped
        double cpuSeconds = 0.0;         ///< user + system of the child
        long peakKb = 0;
        /// /proc/PID/smaps_rollup at the first frame, when the child was stopped there (kB).
        long rssKb = 0, anonymousKb = 0;
    };

    /// Runs the game once; with `stopAtFirstFrame` it is held at the end of its first frame while its pages
    /// are counted (which makes its exit figure meaningless). Empty `error` on success.
    Result Run(bool stopAtFirstFrame, std::string& error)
    {
        Result result;
        error.clear();
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            error = "no pipe";
            return result;
        }
        const std::string content = ORVIK_SOURCE_DIR "/content";
        std::vector<std::string> args = {ORVIK_HEADLESS_PATH, "--headless", "--frames", m_frames, "--content", content, "--data-dir", m_dataDir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "ORVIK_FIRST_FRAME_", 18) != 0) env.emplace_back(*e);
        env.emplace_back("ORVIK_FIRST_FRAME_FD=3");
        if (stopAtFirstFrame) env.emplace_back("ORVIK_FIRST_FRAME_STOP=1");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);  // dup2 leaves descriptor 3 open across exec

        const double start = MonotonicSeconds();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            error = "the game could not be started";
            return result;
        }
        char line[64] = {};
        std::size_t got = 0;
        for (ssize_t n; got + 1 < sizeof line && (n = ::read(pipeFds[0], line + got, sizeof line - 1 - got)) > 0;) {
            got += static_cast<std::size_t>(n);
            if (std::memchr(line, '\n', got)) break;
        }
        ::close(pipeFds[0]);
        const long long firstFrameNs = got > 0 ? std::atoll(line) : 0;
        if (firstFrameNs > 0) result.firstFrameSeconds = static_cast<double>(firstFrameNs) * 1e-9 - start;

        int status = 0;
        rusage usage{};
        if (stopAtFirstFrame && firstFrameNs > 0) {
            if (waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
                ReadPages(pid, result);
                kill(pid, SIGCONT);
            }
        }
        wait4(pid, &status, 0, &usage);
        result.exitSeconds = MonotonicSeconds() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) error = "the game did not exit cleanly";
        else if (firstFrameNs <= 0) error = "the game reported no first frame";
        result.peakKb = usage.ru_maxrss;
        result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        return result;
    }

private:
    static void ReadPages(pid_t pid, Result& result)
    {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);) {
            char key[32] = {};
            long kb = 0;
            if (std::sscanf(line.c_str(), "%31s %ld", key, &kb) != 2) continue;  // the first line names the range
            if (std::strcmp(key, "Rss:") == 0) result.rssKb = kb;
            else if (std::strcmp(key, "Anonymous:") == 0) result.anonymousKb = kb;
        }
    }

    std::string m_frames;
    std::string m_dataDir;
};

/// Launches the headless game and times it (one data folder for every iteration, so after the first the
/// store exists, as on a player's second start): the iteration time is spawn to
/// exit (teardown and the store's closing flush included); first_frame_ms is spawn to the end of the
/// first frame, the figure a start is judged by (its mean; its median and least beside it). Also
/// reports the child's peak resident memory and its CPU time (user and system, the figure a loaded
/// machine bends least). Linux folds the launcher's own
/// peak into the child's at exec, so the launcher's peak is shown beside it: a child figure above it is
/// the game's own.
void BM_HeadlessStartup(benchmark::State& state)
{
    HeadlessRun run(static_cast<int>(state.range(0)));
    if (!run.Ready()) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    long peakKb = 0;
    double cpuSeconds = 0.0;
    std::vector<double> firstFrames;
    std::string error;
    for (auto _ : state) {
        const HeadlessRun::Result result = run.Run(false, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(result.exitSeconds);
        peakKb = std::max(peakKb, result.peakKb);
        cpuSeconds += result.cpuSeconds;
        firstFrames.push_back(result.firstFrameSeconds);
    }
    if (!firstFrames.empty()) {
        state.counters["first_frame_ms"] = std::accumulate(firstFrames.begin(), firstFrames.end(), 0.0) * 1000.0 /
                                           static_cast<double>(firstFrames.size());
        // The median start is the one a player gets; the mean also carries the starts another process delayed.
        std::sort(firstFrames.begin(), firstFrames.end());
        state.counters["first_frame_median_ms"] = firstFrames[firstFrames.size() / 2] * 1000.0;
        state.counters["first_frame_min_ms"] = firstFrames.front() * 1000.0;
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double iterations = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / iterations;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["launcher_rss_MB"] = static_cast<double>(self.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessStartup)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The child's resident pages at the end of its first frame (it is held there while they are counted),
/// split into file-backed ones (code and data of the executable and its libraries, mapped files) and
/// anonymous ones (heap, stacks, written data). The iteration time is spawn to the first frame.
void BM_HeadlessFirstFramePages(benchmark::State& state)
{
    HeadlessRun run(1);
    if (!run.Ready()) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    double rssKb = 0.0, anonymousKb = 0.0;
    std::string error;
    for (auto _ : state) {
        const HeadlessRun::Result result = run.Run(true, error);
        if (error.empty() && result.rssKb == 0) error = "the game's pages could not be read at its first frame";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(result.firstFrameSeconds);
        rssKb += static_cast<double>(result.rssKb);
        anonymousKb += static_cast<double>(result.anonymousKb);
    }
    const double iterations = std::max<double>(1.0, static_cast<double>(state.iterations())) * 1024.0;
    state.counters["rss_MB"] = rssKb / iterations;
    state.counters["file_MB"] = (rssKb - anonymousKb) / iterations;
    state.counters["anon_MB"] = anonymousKb / iterations;
}
BENCHMARK(BM_HeadlessFirstFramePages)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
