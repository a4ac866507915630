// A recorded ride played back: the same frames, phases, vehicle poses (to the bit) and log lines,
// headless and offscreen; and a replay whose input was tampered with is caught as diverged.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/game/play/PlayFixture.h"

namespace Game::Play::Testing {
namespace {

using Game::Testing::GameWorld;

// Small enough for the software renderer to draw every frame of two rides quickly.
constexpr int Width = 180;
constexpr int Height = 320;

/// Fails on the first frame where the two runs differ, naming it, then on the log.
void ExpectSameRun(const Trace& recorded, const Trace& played)
{
    ASSERT_EQ(played.frames.size(), recorded.frames.size());
    for (std::size_t i = 0; i < recorded.frames.size(); ++i) {
        const TraceFrame& a = recorded.frames[i];
        const TraceFrame& b = played.frames[i];
        if (a == b) continue;
        ADD_FAILURE() << "frame " << i << " differs: recorded frame " << a.frame << " phase " << a.phase << " at (" << a.position.x << ", "
                      << a.position.y << ", " << a.position.z << ") scale " << a.timeScale << "; played frame " << b.frame << " phase "
                      << b.phase << " at (" << b.position.x << ", " << b.position.y << ", " << b.position.z << ") scale " << b.timeScale;
        return;
    }
    EXPECT_EQ(played.log, recorded.log);
}

/// Two correct bot rides from a first run on the last level (the tutorial's frozen arrows, a scene
/// reload, then the first level), recorded on a small screen and passed through the file text.
struct RecordedRun {
    Replay replay;
    Trace trace;
    std::vector<BotRide> rides;
};

RecordedRun Record()
{
    RecordedRun run;
    GameWorld game;
    Engine::Screen::SetSize(Width, Height);
    std::vector<std::string> levels;
    std::string error;
    if (!ReadLevelTemplates("Main", levels, error)) return run;
    const std::map<std::string, int> store{{"Level", static_cast<int>(levels.size()) - 1}};
    UseMemoryStore(store);
    Engine::Random::InitState(0);
    ReplayRecorder recorder(MakeHeader("Main", store, Width, Height, 0));
    if (!game.LoadScene("Main")) return run;
    Bot bot(BotMode::Correct, 2);
    while (!bot.Finished() && run.trace.frames.size() < 20000) {
        bot.BeforeFrame(game.GetWorld());
        recorder.BeginFrame(GameWorld::FrameDelta);
        game.GetWorld().Step(GameWorld::FrameDelta);
        recorder.EndFrame();
        bot.AfterFrame(game.GetWorld());
        run.trace.frames.push_back(Observe());
    }
    run.trace.log = game.Log().Texts();
    run.rides = bot.Rides();
    const ReplayParseResult parsed = ParseReplay(WriteReplay(recorder.Recording()));
    if (parsed.replay) run.replay = *parsed.replay;
    return run;
}

const RecordedRun& Recorded()
{
    static const RecordedRun run = Record();
    return run;
}

TEST(ReplayRideTest, ARecordedRideReplaysHeadlessToTheBit)
{
    const RecordedRun& run = Recorded();
    ASSERT_EQ(run.rides.size(), 2u);
    for (const BotRide& ride : run.rides) EXPECT_EQ(ride.outcome, RideOutcome::Complete) << DescribeRide(ride, BotMode::Correct);
    ASSERT_FALSE(run.replay.frames.empty());
    // The ride went somewhere and through its phases: matching it means something.
    float furthest = run.trace.frames.front().position.z;
    for (const TraceFrame& frame : run.trace.frames) furthest = std::max(furthest, frame.position.z);
    EXPECT_GT(furthest - run.trace.frames.front().position.z, 20.0f);

    GameWorld game;
    Engine::Screen::SetSize(Width, Height);
    bool diverged = true;
    const Trace played = PlayBack(game.GetWorld(), game.Log(), run.replay, &diverged);
    EXPECT_FALSE(diverged);
    ExpectSameRun(run.trace, played);
}

TEST(ReplayRideTest, ARecordedRideReplaysOffscreenToTheBit)
{
    std::string error;
    Engine::Window* window = SharedOffscreenWindow(Width, Height, error);
    if (!window) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << error;
    const RecordedRun& run = Recorded();
    ASSERT_FALSE(run.replay.frames.empty());

    GameWorld game;
    window->SyncScreen();
    game.GetWorld().AddSystem(std::make_unique<Engine::Renderer>(*window));
    bool diverged = true;
    const Trace played = PlayBack(game.GetWorld(), game.Log(), run.replay, &diverged);
    EXPECT_FALSE(diverged);
    ExpectSameRun(run.trace, played);
}

TEST(ReplayRideTest, AReplayWhoseInputChangedIsCaughtAtTheFrameItLeavesTheRecording)
{
    Replay tampered = Recorded().replay;
    ASSERT_FALSE(tampered.frames.empty());
    // The drags' moves lost: each swipe becomes a tap, and the stunt goes otherwise.
    std::size_t firstDrop = 0;
    for (std::size_t i = 0; i < tampered.frames.size(); ++i) {
        const std::size_t removed = std::erase_if(tampered.frames[i].events, [](const ReplayEvent& e) {
            return e.kind == ReplayEvent::Kind::Pointer && e.pointer.pointerId == 1 && e.pointer.kind == Engine::PointerInput::Kind::Move;
        });
        if (removed > 0 && firstDrop == 0) firstDrop = i;
    }
    ASSERT_GT(firstDrop, 0u);

    GameWorld game;
    Engine::Screen::SetSize(Width, Height);
    bool diverged = false;
    const Trace played = PlayBack(game.GetWorld(), game.Log(), tampered, &diverged);
    EXPECT_TRUE(diverged);
    std::string warning;
    for (const std::string& line : played.log)
        if (line.starts_with("Replay diverged at frame ")) warning = line;
    ASSERT_FALSE(warning.empty());
    const int frame = std::stoi(warning.substr(std::string("Replay diverged at frame ").size()));
    EXPECT_GT(frame, static_cast<int>(firstDrop));
    EXPECT_NE(warning.find(", recorded at ("), std::string::npos) << warning;
}

TEST(ReplayRideTest, ARefusedReplayLeavesTheStoreAlone)
{
    Replay replay = Recorded().replay;
    GameWorld game;
    Engine::PlayerPrefs::SetInt("Level", 7);
    replay.header.build = "0.0.1";
    ReplayPlayer player(replay);
    std::string error;
    EXPECT_FALSE(player.Prepare(error));
    EXPECT_EQ(error, "the replay was recorded by build 0.0.1, this is build " + BuildVersion());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level"), 7);
}

}  // namespace
}  // namespace Game::Play::Testing
