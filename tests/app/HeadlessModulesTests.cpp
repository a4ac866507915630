// What a headless run of the game has in its address space: the game's own code, and none of the
// window, GL or sound libraries that only window and offscreen runs use.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

// POSIX leaves this declaration to the program; the child's environment below is copied from it.
extern char** environ;

namespace {

/// The files mapped by `orvik_headless --headless --frames 1` at the end of its first frame (the run
/// stops itself there: ORVIK_FIRST_FRAME_STOP), and how the run ended.
struct MappedFiles {
    std::set<std::string> files;
    bool stoppedAtFirstFrame = false;
    int exitStatus = -1;
};

// Starts the run with the write end of a pipe as its descriptor 3, waits for the first byte, then
// for the stop, and reads the process's maps under /proc while it stands still. When the pipe or
// the spawn fails the defaults come back: not stopped, exit status -1.
MappedFiles RunHeadlessAndReadMaps(const std::string& dataDir)
{
    MappedFiles result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    std::vector<std::string> args = {ORVIK_HEADLESS_BINARY, "--headless", "--frames", "1", "--content", ORVIK_SOURCE_DIR "/content",
                                     "--data-dir", dataDir};
    std::vector<std::string> env;
    // Inherited variables with this prefix (18 characters) are dropped, so the two added below are
    // the only ones of their kind the run sees.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ORVIK_FIRST_FRAME_", 18) != 0) env.emplace_back(*e);
    env.emplace_back("ORVIK_FIRST_FRAME_FD=3");
    env.emplace_back("ORVIK_FIRST_FRAME_STOP=1");
    std::vector<char*> argv, envp;
    // argv and envp point into the strings, so args and env must not change or go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return result;
    }
    char mark[64];
    // Our copy of the write end is closed by now, so a run that ends without writing gives end of
    // file here instead of blocking forever.
    const bool marked = ::read(fds[0], mark, sizeof mark) > 0;
    ::close(fds[0]);
    int status = 0;
    if (marked && waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        result.stoppedAtFirstFrame = true;
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        // Anonymous mappings and entries such as [heap] have no slash and drop out; the set folds
        // the several segments of one file into one entry.
        for (std::string line; std::getline(maps, line);)
            if (const auto slash = line.find('/'); slash != std::string::npos) result.files.insert(line.substr(slash));
        // Without this the wait below would block on a stopped process.
        kill(pid, SIGCONT);
    }
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

TEST(HeadlessModules, AHeadlessRunMapsNoWindowGlOrSoundLibrary)
{
    Engine::Testing::TempFolder data{"headless-maps"};
    const MappedFiles run = RunHeadlessAndReadMaps(data.Path().string());
    ASSERT_TRUE(run.stoppedAtFirstFrame) << "the run did not reach its first frame";
    EXPECT_EQ(run.exitStatus, 0);
    // Guards the loop below, which would pass on an empty list.
    EXPECT_TRUE(run.files.count(ORVIK_HEADLESS_BINARY)) << "the executable itself is mapped";
    const char* windowSide[] = {"libSDL2", "libGL", "libEGL", "libgbm", "libX", "libxcb", "libwayland", "libdrm", "libgallium",
                                "/dri/",   "libLLVM", "libasound", "libpulse", "libvorbis", "libFLAC", "libmpg123", "libdbus"};
    std::string listed;
    for (const std::string& file : run.files) {
        listed += file + "\n";
        for (const char* library : windowSide) EXPECT_EQ(file.find(library), std::string::npos) << file;
    }
    RecordProperty("mapped_files", listed);
}

}  // namespace
