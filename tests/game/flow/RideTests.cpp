/*
 * Plays whole rides in the real game scene: taps and presses go in through the buttons, physics
 * carries the vehicle into the markers, and the tests wait for the phases that follow. SetUp loads
 * the scene with the test levels, StartRiding gets the vehicle moving, and ReachPhase steps frames
 * until the controller reports a phase. References to scene objects hold until the next reload, so
 * they are fetched again after Restart or the next level.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/Wheel.h"
#include "platform/camera_rig/CameraBrain.h"
#include "platform/camera_rig/VirtualCamera.h"
#include "tests/game/GameWorld.h"
#include "tests/game/TestLevels.h"
#include "tests/support/LogCapture.h"

// The game scene of content/ with the test levels (tests/game/content) as its level list, played headless
// with injected input.
namespace Game::Testing {
namespace {

using Engine::PlayerPrefs;

class RideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.LoadScene(UseTestLevels()));
        game.Step();
    }
    /// Taps the start button and holds the gas button down.
    void StartRiding()
    {
        game.ClickOn("StartButton");
        // Lets the click take effect, so that the gas panel has replaced the start panel before
        // its button is pressed. The press is never released here, which keeps the gas on.
        game.Step();
        game.PressOn("GasButton");
        game.Step();
    }
    std::vector<std::string> Infos() { return Engine::Testing::LogTexts(game.Log(), Engine::LogLevel::Info); }
    PhaseController& phases() { return *PhaseController::Instance(); }
    Orvik::CameraRig::VirtualCamera* ViewCamera() { return game.Get<Orvik::CameraRig::CameraBrain>("Main Camera").ActiveCamera(); }
    // Waits for exactly this phase and returns false when the frames run out. A phase already
    // passed is not recognised, so a test must wait for phases in the order of the ride.
    bool ReachPhase(Phase phase, int maxFrames = 3000)
    {
        return game.StepUntil([&] { return phases().CurrentPhase() == phase; }, maxFrames);
    }

    GameWorld game;
};

TEST_F(RideTest, FreshStoreStartsTheFirstLevelAtTheStartPanel)
{
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    const std::vector<std::string> infos = Infos();
    // Stops before the indexing below if lines are missing. Just the first two are compared, so
    // further Info lines from the full scene do no harm.
    ASSERT_GE(infos.size(), 2u);
    EXPECT_EQ(infos[0], "Fake level 0");
    EXPECT_EQ(infos[1], "Real level 0");
    EXPECT_EQ(game.CountObjects("TestLevel"), 1);
    EXPECT_TRUE(game.IsShown("StartPanel"));
    for (const char* panel : {"GasPanel", "TouchPanel", "ThirdPanel", "CompletePanel", "GameOverPanel"})
        EXPECT_FALSE(game.IsShown(panel)) << panel;
    EXPECT_EQ(game.Get<Engine::UI::Text>("StartLevelText").GetText(), "Level 1");
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    EXPECT_EQ(ViewCamera(), &game.Get<Orvik::CameraRig::VirtualCamera>("RideCamera"));
}

TEST_F(RideTest, WholeRideWalksThePhasesByPhysicsAndNextLevelPlacesTheNextTemplate)
{
    StartRiding();
    EXPECT_TRUE(game.IsShown("GasPanel"));
    EXPECT_FALSE(game.IsShown("StartPanel"));
    EXPECT_FLOAT_EQ(game.Get<Wheel>("BikeWheel").Speed(), 75.0f);
    EXPECT_FLOAT_EQ(game.Get<Bike>("Bike").Speed(), 1.0f);

    ASSERT_TRUE(ReachPhase(Phase::SecondPhase));
    EXPECT_GT(game.Object("BikeWheel").GetTransform().Position().z, 19.0f) << "the wheel rolled there";
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.4f);
    EXPECT_EQ(game.Log().Count("Change Time Scale"), 1);
    EXPECT_FALSE(game.IsShown("GasPanel"));
    EXPECT_TRUE(game.IsShown("TouchPanel"));
    EXPECT_FALSE(game.IsShown("SecondPhaseMarker"));
    // The camera brain takes up the camera shown by the phase change in the next frame, so the
    // view is read after one more step.
    game.Step();
    EXPECT_EQ(ViewCamera(), &game.Get<Orvik::CameraRig::VirtualCamera>("StuntCamera"));

    ASSERT_TRUE(ReachPhase(Phase::ThirdPhase));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game.IsShown("ThirdPanel"));
    EXPECT_FALSE(game.IsShown("TouchPanel"));
    game.Step();
    EXPECT_EQ(ViewCamera(), &game.Get<Orvik::CameraRig::VirtualCamera>("LandingCamera"));

    ASSERT_TRUE(ReachPhase(Phase::FourthPhase));
    EXPECT_FLOAT_EQ(game.Get<Wheel>("BikeWheel").Speed(), 0.0f);
    EXPECT_FLOAT_EQ(game.Get<Bike>("Bike").Speed(), 0.0f);
    EXPECT_TRUE(game.IsShown("CompletePanel"));
    EXPECT_FALSE(game.IsShown("ThirdPanel"));
    EXPECT_EQ(game.Get<Engine::UI::Text>("CompleteLevelText").GetText(), "Level 1");
    // Gives the bike time to roll out after its wheel speed was set to zero; it must neither leave
    // the track nor die after completing.
    game.Step(300);
    EXPECT_LT(game.Object("BikeWheel").GetTransform().Position().z, 75.0f) << "the bike stops on the track";
    EXPECT_FALSE(game.Get<Bike>("Bike").IsDead());

    game.Log().Clear();
    game.ClickOn("NextButton");
    // The first step ends with the reload and the second runs the new scene's first frame, in
    // which the controller chooses its vehicle.
    game.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0);
    EXPECT_EQ(game.CountObjects("TestLevel"), 0);
    EXPECT_EQ(game.CountObjects("TestGyroLevel"), 1);
    const std::vector<std::string> infos = Infos();
    ASSERT_GE(infos.size(), 2u);
    EXPECT_EQ(infos[0], "Fake level 1");
    EXPECT_EQ(infos[1], "Real level 1");
    EXPECT_EQ(game.Get<Engine::UI::Text>("StartLevelText").GetText(), "Level 2");
    // The stored 1 places the gyroscooter level. phases() looks the instance up afresh, so this
    // asks the new scene's controller.
    EXPECT_NE(dynamic_cast<Gyroscoter*>(phases().Vehicle()), nullptr);
}

TEST_F(RideTest, DeadZoneShowsTheGameOverPanelAtOnce)
{
    // Without its markers the ride runs off the end of the track into the dead zone below.
    for (const char* marker : {"SecondPhaseMarker", "ThirdPhaseMarker", "FourthPhaseMarker"}) game.Object(marker).SetActive(false);
    StartRiding();
    Bike& bike = game.Get<Bike>("Bike");
    ASSERT_TRUE(game.StepUntil([&] { return bike.IsDead(); }, 3000));
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_FALSE(game.IsShown("GasPanel"));
    // Unlike a defeat, falling into the dead zone keeps the character and brings no ragdoll.
    EXPECT_FALSE(game.IsShown("Ragdoll"));
    EXPECT_TRUE(game.IsShown("Character"));
    EXPECT_LT(game.Object("BikeWheel").GetTransform().Position().y, -5.0f);
    // The game over logs the current time scale, so one "0.75" means that it ran once, at the
    // speed set on loading.
    EXPECT_EQ(game.Log().Count("0.75"), 1);

    game.Log().Clear();
    game.ClickOn("RestartButton");
    game.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    EXPECT_TRUE(game.IsShown("StartPanel"));
    EXPECT_TRUE(game.IsShown("SecondPhaseMarker")) << "the restart starts the level over";
    EXPECT_EQ(Infos()[0], "Fake level 0");
}

TEST_F(RideTest, DefeatShowsTheGameOverPanelFourRealSecondsLaterWithTheRagdollInPlace)
{
    StartRiding();
    ASSERT_TRUE(ReachPhase(Phase::SecondPhase));
    game.Log().Clear();
    phases().Vehicle()->Defeat();
    // Defeat ends the slow motion of the second phase, taking the scale from 0.4 back to 0.75.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    EXPECT_FALSE(game.IsShown("TouchPanel"));
    EXPECT_TRUE(game.IsShown("Ragdoll"));
    EXPECT_FALSE(game.IsShown("Character"));
    const Engine::Transform* target = &game.Object("CameraTarget").GetTransform();
    EXPECT_EQ(game.Get<Orvik::CameraRig::VirtualCamera>("StuntCamera").Follow(), target);

    // The two waits bracket four seconds, at 3.95 and 4.05. The delay runs in real time: counted
    // in game time at scale 0.75, four seconds would take about 5.33 real ones and the panel would
    // still be hidden at the second check.
    game.StepSeconds(3.95f);
    EXPECT_FALSE(game.IsShown("GameOverPanel"));
    game.StepSeconds(0.1f);
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"0.75"});
    EXPECT_TRUE(game.IsShown("Ragdoll"));

    // Runs long enough for a bike still rolling to meet further markers, which must no longer
    // advance the phase.
    game.Step(600);
    EXPECT_EQ(phases().CurrentPhase(), Phase::SecondPhase) << "the dead bike takes no more markers";
    EXPECT_FALSE(game.IsShown("ThirdPanel"));
}

TEST_F(RideTest, GyroscooterLevelLeansFlipsAndCompletes)
{
    // SetUp has already loaded level 0, so the new counter takes effect through a restart, which
    // reloads without changing it.
    PlayerPrefs::SetInt("Level", 1);
    GameManager::Instance()->Restart();
    game.Step(2);
    ASSERT_EQ(game.CountObjects("TestGyroLevel"), 1);
    StartRiding();
    Gyroscoter& gyro = game.Get<Gyroscoter>("Gyroscooter");
    game.Step(40);
    const float vz = game.Get<Engine::Rigidbody>("GyroWheel").Velocity().z;
    EXPECT_GT(vz, 1.0f);
    // The expected lean comes from the game's own function, fed with the wheel's present speed.
    // The check above ensures that the wheel is really moving, so this is not a comparison at a
    // standstill.
    EXPECT_NEAR(game.Object("Person").GetTransform().EulerAngles().x, Gyroscoter::LeanAngle(vz, -30, 30, 10), 1.0f);

    ASSERT_TRUE(ReachPhase(Phase::SecondPhase));
    EXPECT_FLOAT_EQ(game.Get<Wheel>("GyroWheel").Speed(), 0.0f);
    const glm::quat upright = gyro.GetTransform().Rotation();
    game.Step(30);
    // The inverse of the starting rotation times the current one is the turn made since then, and
    // its angle shows flipping whatever the axis.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(upright) * gyro.GetTransform().Rotation())), 5.0f) << "flipping";
    ASSERT_TRUE(ReachPhase(Phase::FourthPhase));
    EXPECT_TRUE(game.IsShown("CompletePanel"));
    EXPECT_FALSE(gyro.IsDead());
}

}  // namespace
}  // namespace Game::Testing
