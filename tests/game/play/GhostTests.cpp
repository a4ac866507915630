// Ghost rides: a completed ride kept as the level's ghost when it is the best, ridden again by a
// translucent copy of the vehicle that follows the recorded poses and touches nothing.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/FrameImage.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/play/Ghost.h"
#include "tests/game/play/PlayFixture.h"

namespace Game::Play::Testing {
namespace {

using Game::Testing::GameWorld;

/// The player's data folder in a fresh temporary folder while it lives.
class DataFolder {
public:
    // Members are initialised in the order they are declared, so the old path is saved before the
    // new one is set. The process id and the test's name keep parallel runs and other tests out of
    // the folder. current_test_info() is null outside a running test, so this can only be built
    // inside one.
    DataFolder()
        : m_previous(Engine::Application::PersistentDataPath()),
          m_path(::testing::TempDir() + "orvik-ghosts-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // Clears what an interrupted run with the same process id may have left.
        std::filesystem::remove_all(m_path);
        Engine::Application::SetPersistentDataPath(m_path);
    }
    ~DataFolder()
    {
        // The old path goes back first, so the setting does not point at a folder that is being
        // deleted.
        Engine::Application::SetPersistentDataPath(m_previous);
        std::filesystem::remove_all(m_path);
    }

private:
    std::string m_previous;
    std::string m_path;
};

int LastLevel()
{
    std::vector<std::string> levels;
    std::string error;
    // Eight templates give 7; a list that cannot be read gives 0, the first level.
    return ReadLevelTemplates("Main", levels, error) ? static_cast<int>(levels.size()) - 1 : 0;
}

/// One correct bot ride of the last level, recorded as a replay and, beside it, as a ghost.
struct GhostedRide {
    Replay replay;
    // Filled by the recorder's onBest callback, and left empty if the scene does not load or the
    // ride is not reported as a best one.
    std::optional<GhostRide> ghost;
};

// Screen size, store and random seed are set before the header is made from the same values, so a
// ReplayPlayer can set up the same conditions. The size matters to callers that draw the replay,
// which record at the size of their window.
GhostedRide RideWithGhost(BotMode mode = BotMode::Correct, int width = 1080, int height = 1920)
{
    GhostedRide out;
    GameWorld game;
    Engine::Screen::SetSize(width, height);
    const std::map<std::string, int> store = LaterRunOn(LastLevel());
    UseMemoryStore(store);
    Engine::Random::InitState(0);
    ReplayRecorder recorder(MakeHeader("Main", store, Engine::Screen::Width(), Engine::Screen::Height(), 0));
    // With false the ride reaches onBest without being stored: the replacement test expects
    // LoadGhost to find nothing right after this function returns.
    GhostRecorder ghosts(false);
    ghosts.onBest = [&](const GhostRide& ride) { out.ghost = ride; };
    if (!game.LoadScene("Main")) return out;
    Bot bot(mode, 1);
    for (int frame = 0; !bot.Finished() && frame < 10000; ++frame) {
        // The bot gives its input before the recorder opens the frame, and the recorder closes it
        // straight after the step. Playback uses the same BeginFrame, Step, EndFrame order. The
        // world is stepped directly so that the recorder and the physics get the same FrameDelta.
        bot.BeforeFrame(game.GetWorld());
        recorder.BeginFrame(GameWorld::FrameDelta);
        game.GetWorld().Step(GameWorld::FrameDelta);
        recorder.EndFrame();
        ghosts.AfterFrame();
        bot.AfterFrame(game.GetWorld());
    }
    out.replay = recorder.Recording();
    return out;
}

TEST(GhostTest, TheGhostRidesThroughTheRecordedPosesAndTouchesNothing)
{
    const GhostedRide ride = RideWithGhost();
    ASSERT_TRUE(ride.ghost);
    const GhostRide& ghost = *ride.ghost;
    ASSERT_GT(ghost.samples.size(), 60u);
    EXPECT_GT(ghost.seconds, 1.0f);
    // Exact equality: the ghost's time is that of its last sample, so the recorded poses reach to
    // the end of the ride.
    EXPECT_EQ(ghost.samples.back().time, ghost.seconds);

    // The same ride again, with its ghost beside it: the ghost must be where the vehicle is, frame by
    // frame, and the ride must not change for it (the replay checks every pose).
    {
    // The inner block ends this world before the second one below is built.
    GameWorld game;
    ReplayPlayer player(ride.replay);
    std::string error;
    ASSERT_TRUE(player.Prepare(error)) << error;
    ASSERT_TRUE(game.LoadScene("Main"));
    // Spawned after the scene is loaded and before the first step, so the ghost is there from the
    // first replayed frame.
    GhostRider* rider = GhostRider::Spawn(game.GetWorld(), ghost);
    ASSERT_NE(rider, nullptr);
    // Before the start it waits at the start.
    EXPECT_EQ((ReplayPose{rider->GetTransform().Position(), rider->GetTransform().Rotation()}), ghost.samples.front().pose);
    int followed = 0;
    bool finished = false;
    while (!player.Done()) {
        game.GetWorld().Step(player.BeginFrame());
        player.EndFrame();
        // Skips frames without a GameManager to ask, and the frame that ends the replay.
        if (!GameManager::Instance() || player.Done()) continue;
        const ReplayPose at{rider->GetTransform().Position(), rider->GetTransform().Rotation()};
        if (GameManager::Instance()->MIsStartLevel() && !finished) {
            // Up to the frame the level-complete panel shows, the ghost's last pose.
            ASSERT_EQ(at, VehiclePose()) << "frame " << player.FramesPlayed();
            ++followed;
            // Set after the comparison, so the frame in which the panel first shows is still
            // checked and the later ones are not. The vehicle may move on after that, while the
            // ghost has no further poses.
            finished = UIManager::Instance() && UIManager::Instance()->MCompletePanel()->ActiveInHierarchy();
        }
    }
    EXPECT_FALSE(player.Diverged());
    // Without this a run that compared no frame at all would pass.
    EXPECT_GT(followed, 60);
    }

    // Only meshes: nothing a vehicle could hit or be pushed by, all drawn see-through after the scene.
    GameWorld again;
    UseMemoryStore(LaterRunOn(LastLevel()));
    ASSERT_TRUE(again.LoadScene("Main"));
    GhostRider* shown = GhostRider::Spawn(again.GetWorld(), ghost);
    ASSERT_NE(shown, nullptr);
    again.Step();
    const Engine::GameObject& root = shown->GetGameObject();
    EXPECT_TRUE(root.GetComponentsInChildren<Engine::Collider>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<Engine::Rigidbody>(true).empty());
    const auto renderers = root.GetComponentsInChildren<Engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const Engine::MeshRenderer* renderer : renderers) {
        // A single material on each mesh, so checking the first one covers the whole ghost.
        ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
        const Engine::Material& look = *renderer->SharedMaterials().front();
        EXPECT_EQ(look.GetColor("_Color").a, GhostRider::Alpha);
        EXPECT_GT(look.RenderQueue(), 2500);
    }
}

TEST(GhostTest, OnlyAFasterCompletedRideReplacesTheStoredGhost)
{
    DataFolder data;
    GhostedRide first = RideWithGhost();
    ASSERT_TRUE(first.ghost);
    const std::string level = first.ghost->levelTemplate;
    // Nothing is stored yet, so the first case below really starts without a ghost.
    EXPECT_FALSE(LoadGhost(level));

    struct Case {
        const char* what;
        float storedSeconds;  // the stored ghost's time before the ride (< 0: none stored)
        bool replaced;
    };
    // The bot is expected to take the same time on each ride. If the first took 20 s, the stored
    // times are none, 25, 19.5 and 20, and only the first two give way: a tie keeps the stored
    // ghost.
    const Case cases[] = {
        {"no ghost yet", -1.0f, true},
        {"a slower stored ride", first.ghost->seconds + 5.0f, true},
        {"a faster stored ride", first.ghost->seconds - 0.5f, false},
        {"an equal stored ride", first.ghost->seconds, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty ghost folder, or the ghost of the case before would still
        // be there.
        std::filesystem::remove_all(std::filesystem::path(GhostPath(level)).parent_path());
        GhostRide stored = *first.ghost;
        // Three samples mark the planted ghost. A recorded ride has far more, so the sample count
        // tells later which of the two is on disk, whatever their times are.
        stored.samples.resize(3);
        if (c.storedSeconds >= 0.0f) {
            stored.seconds = c.storedSeconds;
            std::string error;
            ASSERT_TRUE(SaveGhost(stored, error)) << error;
        }
        GameWorld game;
        UseMemoryStore(LaterRunOn(LastLevel()));
        ASSERT_TRUE(game.LoadScene("Main"));
        // Built with its default argument, unlike in RideWithGhost, so this recorder compares with
        // the stored ghost and writes to the data folder.
        GhostRecorder recorder;
        Bot bot(BotMode::Correct, 1);
        for (int frame = 0; !bot.Finished() && frame < 10000; ++frame) {
            bot.BeforeFrame(game.GetWorld());
            game.Step();
            recorder.AfterFrame();
            bot.AfterFrame(game.GetWorld());
        }
        const std::optional<GhostRide> now = LoadGhost(level);
        // A ghost must be readable in all four cases, whether planted or newly written.
        ASSERT_TRUE(now);
        EXPECT_EQ(now->samples.size() > 3, c.replaced);
    }

    // A failed ride is never kept.
    std::filesystem::remove_all(std::filesystem::path(GhostPath(level)).parent_path());
    {
        GameWorld game;
        UseMemoryStore(LaterRunOn(LastLevel()));
        ASSERT_TRUE(game.LoadScene("Main"));
        GhostRecorder recorder;
        Bot bot(BotMode::Wrong, 1);
        for (int frame = 0; !bot.Finished() && frame < 10000; ++frame) {
            bot.BeforeFrame(game.GetWorld());
            game.Step();
            recorder.AfterFrame();
            bot.AfterFrame(game.GetWorld());
        }
        ASSERT_EQ(bot.Rides().size(), 1u);
        // Makes sure the ride really failed; a ride that never ended would leave no ghost either
        // and prove nothing.
        ASSERT_EQ(bot.Rides()[0].outcome, RideOutcome::Failed);
    }
    EXPECT_FALSE(LoadGhost(level));
}

TEST(GhostTest, TheStoredGhostShowsOnItsLevelUnlessTurnedOffOrOutOfDate)
{
    DataFolder data;
    const GhostedRide ride = RideWithGhost();
    ASSERT_TRUE(ride.ghost);
    std::string error;
    ASSERT_TRUE(SaveGhost(*ride.ghost, error)) << error;

    // Loads the scene with the given store and counts the ghosts after one frame. World and
    // GhostShow are new on each call, so the result depends on the store and the ghost file alone.
    auto shownOnLoad = [&](const std::map<std::string, int>& store) {
        GameWorld game;
        UseMemoryStore(store);
        EXPECT_TRUE(game.LoadScene("Main"));
        GhostShow show;
        show.AfterFrame(game.GetWorld());
        game.Step();
        return game.CountObjects("Ghost");
    };
    std::map<std::string, int> store = LaterRunOn(LastLevel());
    EXPECT_EQ(shownOnLoad(store), 1);
    // The file stays the same through these calls, so the setting alone decides: 0 hides the ghost
    // and 1 shows it again.
    store[GhostSettingKey] = 0;
    EXPECT_EQ(shownOnLoad(store), 0);
    store[GhostSettingKey] = 1;
    EXPECT_EQ(shownOnLoad(store), 1);
    // Another level has no ghost of its own.
    if (LastLevel() > 0) {
        // With a single level, level 0 would be the one that has the ghost, hence the condition.
        EXPECT_EQ(shownOnLoad(LaterRunOn(0)), 0);
    }

    // A ghost recorded on an older version of the level, or a damaged file, shows nothing.
    GhostRide old = *ride.ghost;
    // The level name and the samples stay as they were, so a missing ghost can only come from the
    // fingerprint.
    old.levelFingerprint = "0000000000000000";
    ASSERT_TRUE(SaveGhost(old, error)) << error;
    EXPECT_EQ(shownOnLoad(LaterRunOn(LastLevel())), 0);
    // Cuts the saved file to 200 characters, which loses its end line. The temporary stream closes
    // at the end of the statement, so the text is on disk before LoadGhost reads it.
    std::ofstream(GhostPath(ride.ghost->levelTemplate), std::ios::trunc) << WriteGhost(*ride.ghost).substr(0, 200);
    EXPECT_FALSE(LoadGhost(ride.ghost->levelTemplate));
}

/// The frame `frame` of `replay` drawn offscreen, with `ghost` (when given) riding along.
/// `opaque` draws the ghost's parts solid instead (what a ghost that hides the scene would look like).
Engine::FrameImage DrawFrame(Engine::Window& window, const Replay& replay, std::size_t frame, const GhostRide* ghost, bool opaque = false)
{
    GameWorld game;
    window.SyncScreen();
    // The world owns the renderer and the reference is valid while `game` lives; it is added
    // before the scene loads.
    Engine::Renderer& renderer = game.GetWorld().AddSystem(std::make_unique<Engine::Renderer>(window));
    ReplayPlayer player(replay);
    std::string error;
    // A replay that cannot be prepared or a scene that does not load gives an empty image, which
    // the caller has to check before reading pixels.
    if (!player.Prepare(error) || !game.LoadScene("Main")) return {};
    if (ghost) {
        GhostRider* rider = GhostRider::Spawn(game.GetWorld(), *ghost);
        if (opaque) {
            rider->Look()->SetColor("_Color", Engine::Color(0.75f, 0.9f, 1.0f, 1.0f));
            rider->Look()->SetInt("_SrcBlend", 1);
            rider->Look()->SetInt("_DstBlend", 0);
        }
    }
    // Plays `frame` frames and stops, so 0 captures the scene as loaded. The number must not
    // exceed the replay's length, as the loop does not ask whether the player is done.
    while (player.FramesPlayed() < frame) {
        game.GetWorld().Step(player.BeginFrame());
        player.EndFrame();
    }
    return renderer.CaptureFrame();
}

TEST(GhostTest, TheGhostIsDrawnSeeThroughBesideTheRider)
{
    constexpr int Width = 180;
    constexpr int Height = 320;
    std::string error;
    Engine::Window* window = SharedOffscreenWindow(Width, Height, error);
    if (!window) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << error;
    // Recorded at the window's size, so that the replay's screen and the one drawn to agree.
    const GhostedRide ride = RideWithGhost(BotMode::Correct, Width, Height);
    ASSERT_TRUE(ride.ghost);
    // A ghost a quarter second behind the rider on the run-up: between the rider and the camera.
    GhostRide ahead = *ride.ghost;
    // Each pose comes later: the one recorded at 1.0 s is now reached at 1.25 s. Until 0.25 s the
    // ghost keeps its first pose.
    for (GhostSample& sample : ahead.samples) sample.time += 0.25f;
    // An eighth of the way in: a replay of 1600 frames is drawn at frame 200.
    const std::size_t frame = ride.replay.frames.size() / 8;
    const Engine::FrameImage without = DrawFrame(*window, ride.replay, frame, nullptr);
    const Engine::FrameImage with = DrawFrame(*window, ride.replay, frame, &ahead);
    ASSERT_FALSE(without.Empty());
    ASSERT_EQ(with.Width(), without.Width());
    // Only saves the pictures for a person to look at; the checks below do not depend on it.
    if (const char* dir = std::getenv("ORVIK_GHOST_SCREENSHOT_DIR")) {
        with.WritePng(std::string(dir) + "/ghost.png", error);
        without.WritePng(std::string(dir) + "/no-ghost.png", error);
    }
    const Engine::FrameImage solid = DrawFrame(*window, ride.replay, frame, &ahead, true);
    // The loop below reads all three images at the same coordinates.
    ASSERT_EQ(solid.Width(), without.Width());
    // Where a solid ghost would cover the scene, the see-through one changes the picture only part of the
    // way: the rider and the road stay visible through it.
    auto difference = [](const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    int covered = 0;
    double seeThrough = 0.0;
    double solidChange = 0.0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float full = difference(solid.Pixel(x, y), without.Pixel(x, y));
            // The solid picture decides which pixels count as covered. A change of 0.03 in each
            // channel sums to 0.09 and is skipped, while 0.05 in each gives 0.15 and counts.
            if (full < 0.1f) continue;
            ++covered;
            solidChange += full;
            seeThrough += difference(with.Pixel(x, y), without.Pixel(x, y));
        }
    }
    EXPECT_GT(covered, 100) << "the ghost covers something the size of a vehicle";
    // Guards the division below.
    ASSERT_GT(solidChange, 0.0);
    // The ratio of two sums, so strongly changed pixels weigh more. A solid change of 0.8 and a
    // see-through one of 0.4 give 0.5, within the bounds; 0 would be an invisible ghost and 1 one
    // as strong as the solid.
    const double share = seeThrough / solidChange;
    EXPECT_GT(share, 0.15) << "the ghost shows";
    EXPECT_LT(share, 0.75) << "the ghost hides what is behind it";
}

TEST(GhostTest, GhostFilesReadBackToTheBitAndPosesBetweenSamplesAreInterpolated)
{
    GhostRide ghost;
    ghost.levelTemplate = "prefabs/levels/A";
    ghost.levelFingerprint = "00ff00ff00ff00ff";
    ghost.seconds = 2.0f;
    ghost.samples = {{0.0f, {{0.0f, 0.4f, 0.0f}, glm::quat(1, 0, 0, 0)}},
                     {1.0f / 3.0f, {{0.1f, 0.4f, 2.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))}},
                     {2.0f, {{0.1f, 0.4f, 6.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))}}};
    std::string error;
    const std::optional<GhostRide> back = ParseGhost(WriteGhost(ghost), error);
    ASSERT_TRUE(back) << error;
    // Values such as 1/3 have no finite decimal form, so exact equality holds only if the text
    // keeps enough digits to restore each float.
    EXPECT_EQ(back->samples, ghost.samples);
    EXPECT_EQ(back->seconds, 2.0f);

    // Times before the first sample and after the last are held at the end poses, and a time that
    // falls on a sample gives its pose unblended.
    EXPECT_EQ(ghost.PoseAt(-1.0f), ghost.samples[0].pose);
    EXPECT_EQ(ghost.PoseAt(1.0f / 3.0f), ghost.samples[1].pose);
    EXPECT_EQ(ghost.PoseAt(9.0f), ghost.samples[2].pose);
    // 1/6 lies halfway between the samples at 0 and 1/3, so z is halfway from 0 to 2 and the turn
    // halfway from 0 to 90 degrees.
    const ReplayPose half = ghost.PoseAt(1.0f / 6.0f);
    EXPECT_NEAR(half.position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half.rotation)), 45.0f, 1e-3f);

    const std::string text = WriteGhost(ghost);
    const std::pair<std::string, std::string> damaged[] = {
        {"", "line 1: the file is empty"},
        {text.substr(0, text.rfind("{\"end\"")), "without its end line"},
        {text.substr(0, text.find('\n') + 1) + "[1,2,3]\n", "line 2: a sample is not [t, x, y, z, qw, qx, qy, qz]"},
        {"{\"orvik_replay\":1}\n", "line 1: not an Orvik ghost"},
    };
    for (const auto& [bytes, expected] : damaged) {
        EXPECT_FALSE(ParseGhost(bytes, error));
        // Looks for the expected words anywhere in the message, so text around them may change.
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Game::Play::Testing
