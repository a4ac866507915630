// The game's command line as people start it: the help, and where offscreen pictures go.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    // The value pclose returns, not a plain exit code: on Linux an exit code of 1 arrives as 256.
    // The tests therefore only tell zero from non-zero. It stays -1 when the command couldn't be
    // started.
    int status = -1;
    std::string output;
};

/// Runs the game binary from `folder` with `arguments` (and `environment` before it), stdout and stderr together.
GameRun RunGame(const fs::path& folder, const std::string& arguments, const std::string& environment = "")
{
    // The folder is changed in the shell that popen starts, so the test process keeps its own. The
    // environment assignments stand directly before the binary and hold for that command alone.
    // Single quotes keep paths with spaces together, so the paths must not contain one.
    const std::string command = "cd '" + folder.string() + "' && " + environment + " '" ORVIK_GAME_BINARY "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than the buffer arrives in pieces, which are joined again in the output.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    // The output has been read to its end by now, so the game can't be blocked on a full pipe
    // while pclose waits for it.
    run.status = pclose(pipe);
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    std::string Common() const
    {
        return "--content '" ORVIK_SOURCE_DIR "/content' --data-dir '" + (m_folder / "data").string() + "'";
    }

    // Must stay before m_folder, which refers to this object's path; members are initialised in
    // the order they are declared.
    Engine::Testing::TempFolder m_temp{"cli"};
    const fs::path& m_folder = m_temp.Path();
};

TEST_F(CommandLineTest, HelpNamesTheCommandPeopleTypeAndTheDefaultsTheyGet)
{
    const GameRun run = RunGame(m_folder, "--help", "ORVIK_COMMAND_NAME=./run.sh ORVIK_SCREENSHOT_DIR=/somewhere/shots");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Usage: ./run.sh [OPTIONS]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(default: /somewhere/shots)"), std::string::npos) << "the screenshot folder run.sh sets";
    EXPECT_NE(run.output.find("600 with --headless or --offscreen"), std::string::npos);
    EXPECT_EQ(run.output.find("{false}"), std::string::npos) << "--no-vsync is a plain flag";
    EXPECT_NE(run.output.find("Esc or P pauses"), std::string::npos) << "the keys are listed";
}

TEST_F(CommandLineTest, OffscreenRunsSayWhereTheirPicturesGoAndRelativePathsMeanTheCallersFolder)
{
    struct Case {
        const char* name;
        const char* arguments;
        const char* says;
        const char* writes;  ///< a file the run leaves in the caller's folder, or nullptr
    };
    // In the second row, a picture every 2 frames over a run of 3 must include frame 2, whose
    // number is padded to five digits in the file name.
    const Case cases[] = {
        // name                    arguments                                        says                                  writes
        {"last frame, relative", "--frames 3 --screenshot here.png", "will be written to ", "here.png"},
        {"every K-th, relative", "--frames 3 --screenshot-every 2 --screenshot-dir shots", "A picture every 2 frames", "shots/frame-00002.png"},
        {"no picture asked for", "--frames 3", "No picture will be written", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = RunGame(m_folder, "--offscreen " + Common() + " " + c.arguments);
        // Comes before the status check, so a machine that can't render offscreen skips instead of
        // failing. The skip leaves the whole test, not just this row.
        if (run.output.find("Can't render offscreen") != std::string::npos) GTEST_SKIP() << "no offscreen GLES 3.0 context";
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.writes) {
            EXPECT_TRUE(fs::exists(m_folder / c.writes)) << run.output;
            EXPECT_NE(run.output.find((m_folder / c.writes).string()), std::string::npos) << "the message shows the full path";
        }
    }
    // Removes what the runs are expected to leave, so that anything still in the folder is a file
    // nobody asked for, including a picture from the last row.
    fs::remove_all(m_folder / "data");
    fs::remove(m_folder / "here.png");
    fs::remove_all(m_folder / "shots");
    EXPECT_TRUE(fs::is_empty(m_folder)) << "nothing else is written";
}

TEST_F(CommandLineTest, AHeadlessRunOnALevelThatCantBeReadFailsAndTheOtherLevelsStillRun)
{
    // Level files are read when a level is placed: a broken second level fails the runs that start on
    // it, with the file's fault, and leaves the first level playable.
    const fs::path content = m_folder / "content";
    // The damage is done to a copy, so the source folder's content stays intact for other tests.
    fs::copy(ORVIK_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    {
        std::FILE* broken = std::fopen((content / "prefabs/levels/Level02.json").string().c_str(), "w");
        ASSERT_NE(broken, nullptr);
        // The text ends where the value of "name" should follow, so it can't be parsed as JSON.
        std::fputs("{ \"objects\": [ { \"name\": ", broken);
        // Closing writes out the buffered text before the game, a separate process, opens the
        // file.
        std::fclose(broken);
    }
    // Common() isn't used here because it points the game at the source folder's content instead
    // of the damaged copy.
    const std::string common = "--headless --frames 3 --content '" + content.string() + "' --data-dir '" + (m_folder / "data").string() + "'";
    const struct {
        int level;
        bool fails;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const GameRun run = RunGame(m_folder, common + " --level " + std::to_string(c.level));
        EXPECT_EQ(run.status != 0, c.fails) << run.output;
        // The fault must appear for level 2 and must be absent for level 1, which shows that
        // starting on the first level doesn't report the broken file.
        EXPECT_EQ(run.output.find("Level02.json: not valid JSON") != std::string::npos, c.fails) << run.output;
    }
}

}  // namespace
