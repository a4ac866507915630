/*
 * Rides the Bike component through a small ride scene and checks what gas presses, tagged trigger
 * markers, a defeat and standing still do to the wheel, the phase, the panels and the log. The
 * fixture loads the scene, starts the level and empties the log, so exact log comparisons see what
 * the test itself caused. Tests then act on the bike directly or through a marker, step the world
 * and read the results. Delays run in scaled time, so the frame counts depend on the time scale in
 * force.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/Wheel.h"
#include "platform/camera_rig/VirtualCamera.h"
#include "tests/game/RideScene.h"
#include "tests/support/TriggerTouch.h"

namespace Game::Testing {
namespace {

class BikeTest : public ::testing::Test {
protected:
    // GameManager::Instance is used only after the scene is loaded and has run a frame. The log is
    // emptied last, so that nothing written while loading or starting reaches the tests' exact
    // comparisons.
    void SetUp() override
    {
        game.AddScene("Ride", RideScene());
        ASSERT_TRUE(game.LoadScene("Ride"));
        game.Step();
        GameManager::Instance()->StartGame();
        game.Log().Clear();
    }
    /// A marker with a trigger box and this tag, touched by the vehicle now.
    Engine::GameObject& Touch(const std::string& tag) { return Engine::Testing::TouchTrigger(game, bike(), tag); }
    Bike& bike() { return game.Get<Bike>("Bike"); }
    Wheel& wheel() { return game.Get<Wheel>("BikeWheel"); }
    PhaseController& phases() { return *PhaseController::Instance(); }

    FlowWorld game;
    Engine::UI::PointerEventData pointer;
};

TEST_F(BikeTest, GasButtonPressAndReleaseDriveTheWheelAndThrottle)
{
    // The press reaches the bike through GasButton's static events, to which the bike is
    // subscribed while it exists.
    GasButton().OnPointerDown(pointer);
    EXPECT_FLOAT_EQ(wheel().Speed(), 75.0f);
    EXPECT_FLOAT_EQ(bike().Speed(), 1.0f);
    // The release comes after the phase has moved on, to show that letting go still zeroes both
    // speeds in the second phase.
    phases().SecondPhase();
    GasButton().OnPointerUp(pointer);
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
    EXPECT_FLOAT_EQ(bike().Speed(), 0.0f);
}

TEST_F(BikeTest, PhaseMarkersWalkThePhasesAndAreSwitchedOff)
{
    GasButton().OnPointerDown(pointer);
    Engine::GameObject& second = Touch("SecondPhase");
    EXPECT_EQ(phases().CurrentPhase(), Phase::SecondPhase);
    EXPECT_FALSE(second.ActiveSelf());
    // The phase and the marker change within the touch, but the clip name is read only after a
    // frame has run.
    game.Step();
    EXPECT_EQ(game.Get<Engine::Animator>("BikeRider").CurrentClipName(), "Flip");

    Engine::GameObject& third = Touch("ThirdPhase");
    EXPECT_EQ(phases().CurrentPhase(), Phase::ThirdPhase);
    EXPECT_FALSE(third.ActiveSelf());

    Engine::GameObject& fourth = Touch("FourthPhase");
    EXPECT_EQ(phases().CurrentPhase(), Phase::FourthPhase);
    EXPECT_FALSE(fourth.ActiveSelf());
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
    EXPECT_TRUE(game.IsShown("CompletePanel"));

    // A tag the bike doesn't handle leaves its marker on, which is how the tests tell an ignored
    // marker from a handled one.
    Engine::GameObject& other = Touch("Untagged");
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"Change Time Scale"});
}

TEST_F(BikeTest, DeadZoneShowsGameOverAtOnceAndTheBikeIgnoresEveryLaterMarker)
{
    Engine::GameObject& zone = Touch("DeadZone");
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_FALSE(game.IsShown("GasPanel"));
    EXPECT_TRUE(bike().IsDead());
    EXPECT_TRUE(zone.ActiveSelf());
    EXPECT_FALSE(game.IsShown("BikeRagdoll")) << "a dead zone shows no rag doll";
    // This entry appears when game over opens, so its count in the defeat tests is the number of
    // times that happened.
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"0.75"});

    // Both markers are touched after the death. The unchanged phase and the single log entry show
    // that neither was handled.
    Engine::GameObject& second = Touch("SecondPhase");
    Touch("DeadZone");
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_EQ(phases().CurrentPhase(), Phase::FirstPhase);
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"0.75"});
}

TEST_F(BikeTest, DefeatThrowsTheRiderOffAndOpensGameOverThreeScaledSecondsLater)
{
    // The gas is held and the second phase entered first, so that the defeat finds a turning
    // wheel, which it must leave alone.
    GasButton().OnPointerDown(pointer);
    phases().SecondPhase();
    bike().Defeat();
    EXPECT_TRUE(bike().IsDead());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    EXPECT_FALSE(game.IsShown("TouchPanel"));
    EXPECT_FALSE(game.IsShown("BikeRider"));
    EXPECT_TRUE(game.IsShown("BikeRagdoll"));
    EXPECT_FALSE(game.Get<Engine::Animator>("BikeRider").Enabled());
    EXPECT_FALSE(game.Get<Engine::Animator>("BikeRagdoll").Enabled());
    EXPECT_FLOAT_EQ(wheel().Speed(), 75.0f) << "defeat doesn't stop the wheel";
    const Engine::Transform* target = &game.Object("BikeTarget").GetTransform();
    for (const char* name : {"Cam0", "Cam1", "Cam2"}) {
        auto& camera = game.Get<Orvik::CameraRig::VirtualCamera>(name);
        EXPECT_EQ(camera.Follow(), target) << name;
        EXPECT_EQ(camera.LookAt(), target) << name;
    }

    // 3 s of scaled time at 0.75 is 4 s of real time: 240 frames of 1/60 s.
    game.Step(238);
    // Frame 238 is two short of the expected 240 and frame 242 is two past it, so rounding in the
    // summed frame times can't tip either check.
    EXPECT_FALSE(game.IsShown("GameOverPanel"));
    EXPECT_EQ(game.Log().Count("0.75"), 0);
    game.Step(4);
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_EQ(game.Log().Texts(), (std::vector<std::string>{"Change Time Scale", "0.75"}));
}

TEST_F(BikeTest, EveryDefeatStartsItsOwnGameOverRoutine)
{
    // The defeats fall at frames 0 and 60, and each opens game over 240 frames later, at 240 and
    // 300. The log is read at frame 245, when only the first is due, and at 305, when both are.
    bike().Defeat();
    game.Step(60);
    bike().Defeat();
    game.Step(185);
    EXPECT_EQ(game.Log().Count("0.75"), 1);
    game.Step(60);
    EXPECT_EQ(game.Log().Count("0.75"), 2);
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_TRUE(game.Errors().empty());
}

TEST_F(BikeTest, MarkerAfterDefeatHasNoEffect)
{
    bike().Defeat();
    Engine::GameObject& third = Touch("ThirdPhase");
    EXPECT_TRUE(third.ActiveSelf());
    EXPECT_EQ(phases().CurrentPhase(), Phase::FirstPhase);
    EXPECT_FALSE(game.IsShown("ThirdPanel"));
}

// A ride that stands still for three seconds of game time in the stunt or after it, before the level is
// complete, is defeated so that the game-over panel offers a restart; before the stunt and once the
// level is complete, standing still is allowed.
TEST_F(BikeTest, RideStandingStillInTheStuntIsDefeatedAfterThreeSecondsOfGameTime)
{
    struct Case {
        const char* name;
        int phase;  // how many of SecondPhase, ThirdPhase, FourthPhase to pass
        bool defeated;
    };
    const Case cases[] = {
        {"before the stunt", 0, false},
        {"in the stunt", 1, true},
        {"after the stunt", 2, true},
        {"level complete", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is loaded anew for each case, so that the death and the phase of the case
        // before don't carry over.
        ASSERT_TRUE(game.LoadScene("Ride"));
        game.Step();
        GameManager::Instance()->StartGame();
        game.Log().Clear();
        // The phases are passed in order and add up: a case with 2 goes through the second phase
        // and then the third.
        if (c.phase >= 1) phases().SecondPhase();
        if (c.phase >= 2) phases().ThirdPhase();
        if (c.phase >= 3) phases().FourthPhase();
        // Frames of 1/60 s for a span of game time at the scale the phase set.
        const auto frames = [](float seconds) { return static_cast<int>(seconds / Engine::Time::TimeScale() * 60.0f) + 1; };
        // The scale is read at each call, so the last span below is converted at the scale the
        // defeat has set. The first two spans add up to 3.1 s and so put the three-second limit
        // between their checks.
        game.Step(frames(2.9f));
        EXPECT_FALSE(bike().IsDead()) << "still for less than three seconds";
        game.Step(frames(0.2f));
        EXPECT_EQ(bike().IsDead(), c.defeated);
        if (!c.defeated) continue;
        EXPECT_TRUE(game.IsShown("BikeRagdoll"));
        game.Step(frames(3.1f));
        EXPECT_TRUE(game.IsShown("GameOverPanel"));
        EXPECT_EQ(game.Log().Count("0.75"), 1) << "defeated once";
    }
}

TEST_F(BikeTest, DestroyedBikeLeavesTheGasButtonEvents)
{
    // The events are static and outlive the scene, so a handler left by a destroyed bike would
    // still be called at the next press. A count of exactly one also shows that earlier tests left
    // none behind.
    EXPECT_EQ(GasButton::OnPointerDownEvent.Count(), 1u);
    EXPECT_EQ(GasButton::OnPointerUpEvent.Count(), 1u);
    game.GetWorld().DestroyImmediate(&game.Object("Bike"));
    EXPECT_EQ(GasButton::OnPointerDownEvent.Count(), 0u);
    EXPECT_EQ(GasButton::OnPointerUpEvent.Count(), 0u);
}

}  // namespace
}  // namespace Game::Testing
