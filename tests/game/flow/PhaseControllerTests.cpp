/*
 * Takes PhaseController through its phases by direct calls, without riding there, and checks what
 * each transition does to time scale, panels, cameras and vehicle. Scenes come from RideScene,
 * whose parts choose the vehicles, the number of cameras and the slow-mode speed. The controller
 * exists once the scene is loaded but picks its vehicle in the first frame, so a step must come
 * before a transition. GameManager works the panels, and Shown turns panels and cameras into one
 * comparable string.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/RideScene.h"

namespace Game::Testing {
namespace {

class PhaseControllerTest : public ::testing::Test {
protected:
    // Leaves the ride as it is just after the start button: vehicle chosen, gas panel up and log
    // empty, so later log checks see what the transitions write. It returns a reference, and
    // ASSERT macros need a void function, hence the EXPECT on the load.
    PhaseController& Load(const RideParts& parts = {})
    {
        game.AddScene("Ride", RideScene(parts));
        EXPECT_TRUE(game.LoadScene("Ride"));
        game.Step();
        GameManager::Instance()->StartGame();
        game.Log().Clear();
        return *PhaseController::Instance();
    }
    /// Panels and cameras showing, in a fixed order.
    std::string Shown()
    {
        std::string out;
        // A scene may be built with fewer cameras, so the object's existence is tested before its
        // visibility.
        for (const char* name : {"GasPanel", "TouchPanel", "ThirdPanel", "CompletePanel", "GameOverPanel", "Cam0", "Cam1", "Cam2"})
            if (game.CountObjects(name) && game.IsShown(name)) out += (out.empty() ? "" : " ") + std::string(name);
        return out;
    }

    FlowWorld game;
};

TEST_F(PhaseControllerTest, RidesTheGyroscooterWhenTheLevelHasOneAndTheBikeOtherwise)
{
    struct Case {
        bool bike, gyroscooter;
        const char* vehicle;
    };
    // The gyroscooter wins when both are present; the bike is the fallback.
    const Case cases[] = {{true, true, "Gyro"}, {true, false, "Bike"}, {false, true, "Gyro"}};
    for (const Case& c : cases) {
        FlowWorld fresh;
        fresh.AddScene("Ride", RideScene({.bike = c.bike, .gyroscooter = c.gyroscooter}));
        ASSERT_TRUE(fresh.LoadScene("Ride"));
        EXPECT_EQ(PhaseController::Instance()->Vehicle(), nullptr) << "chosen before the first frame, not at creation";
        fresh.Step();
        // Casts from the vehicle pointer to the component behind it to reach the object's name. A
        // failed cast gives null, which the next line catches before it is used.
        auto* vehicle = dynamic_cast<Engine::Component*>(PhaseController::Instance()->Vehicle());
        ASSERT_NE(vehicle, nullptr) << c.vehicle;
        EXPECT_EQ(vehicle->GetGameObject().Name(), c.vehicle);
    }
}

TEST_F(PhaseControllerTest, DestroyedGyroscooterCountsAsNone)
{
    game.AddScene("Ride", RideScene({.bike = true, .gyroscooter = true}));
    ASSERT_TRUE(game.LoadScene("Ride"));
    // The object is removed after loading but before the first frame makes the choice, so the
    // controller meets a reference to something destroyed and must fall back to the bike.
    game.GetWorld().DestroyImmediate(&game.Object("Gyro"));
    game.Step();
    EXPECT_EQ(dynamic_cast<Bike*>(PhaseController::Instance()->Vehicle()), &game.Get<Bike>("Bike"));
}

TEST_F(PhaseControllerTest, SecondPhaseSlowsTimeSwapsPanelsAndGivesTheViewToCameraOne)
{
    // The slow speed replaces the current time scale and doesn't multiply it: from 0.75 the result
    // is 0.3, not 0.225.
    PhaseController& phases = Load({.slowModeSpeed = 0.3f});
    phases.SecondPhase();
    EXPECT_EQ(phases.CurrentPhase(), Phase::SecondPhase);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"Change Time Scale"});
    // Earlier cameras stay shown when the next one is added, so the list grows by one camera with
    // each of these two phases.
    EXPECT_EQ(Shown(), "TouchPanel Cam0 Cam1");
}

TEST_F(PhaseControllerTest, ThirdPhaseRestoresTimeAndRepeatsAlikeOnALiveVehicle)
{
    PhaseController& phases = Load();
    phases.SecondPhase();
    for (int call = 0; call < 2; ++call) {
        // Slows time again before each call, so the second call has to restore it too and can't
        // pass on what the first one did.
        Engine::Time::SetTimeScale(0.3f);
        phases.ThirdPhase();
        EXPECT_EQ(phases.CurrentPhase(), Phase::ThirdPhase);
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(Shown(), "ThirdPanel Cam0 Cam1 Cam2");
    }
}

TEST_F(PhaseControllerTest, ThirdPhaseAfterDefeatChangesNothing)
{
    PhaseController& phases = Load();
    phases.SecondPhase();
    phases.Vehicle()->Defeat();
    // Defeat changes panels and time scale itself, so the state is recorded after it and
    // ThirdPhase is compared with that.
    const std::string before = Shown();
    const float scale = Engine::Time::TimeScale();
    phases.ThirdPhase();
    EXPECT_EQ(phases.CurrentPhase(), Phase::SecondPhase);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(game.IsShown("Cam2"));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), scale);
}

TEST_F(PhaseControllerTest, FourthPhaseStopsTheVehicleAndCompletesWithoutTheThird)
{
    PhaseController& phases = Load();
    Bike& bike = game.Get<Bike>("Bike");
    Engine::UI::PointerEventData press;
    bike.Gas(press);
    // Makes sure the wheel is driven first; otherwise the zero speed below would prove nothing
    // about the fourth phase.
    ASSERT_FLOAT_EQ(game.Get<Wheel>("BikeWheel").Speed(), 75.0f);
    phases.SecondPhase();
    phases.FourthPhase();
    EXPECT_EQ(phases.CurrentPhase(), Phase::FourthPhase);
    EXPECT_FLOAT_EQ(game.Get<Wheel>("BikeWheel").Speed(), 0.0f);
    EXPECT_FLOAT_EQ(bike.Speed(), 0.0f);
    EXPECT_EQ(Shown(), "TouchPanel CompletePanel Cam0 Cam1") << "the touch panel is not one that completing hides";
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f) << "the fourth phase leaves the time scale";
}

TEST_F(PhaseControllerTest, DefaultSlowModeRunsTheSecondPhaseAtNormalSpeed)
{
    FlowWorld fresh;
    std::string scene = RideScene();
    // Must match the scene text exactly, including the six decimals; the trailing comma and space
    // go too, so the rest stays valid JSON. If the text were not found, erase would throw, so the
    // test can't run with the field still in place.
    const std::string field = R"("m_slowModeSpeed": 0.300000, )";
    scene.erase(scene.find(field), field.size());
    fresh.AddScene("Ride", scene);
    ASSERT_TRUE(fresh.LoadScene("Ride"));
    fresh.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    PhaseController::Instance()->SecondPhase();
    // With the field gone the slow speed is 1.0, so entering the phase actually raises the scale
    // from 0.75.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PhaseControllerTest, MissingCamerasAreReportedAndTheRestOfTheTransitionRuns)
{
    // Two cameras fill entries 0 and 1, which is enough for the second phase; the third asks for
    // entry 2 and gets the one error, while panels, time and phase still change.
    PhaseController& phases = Load({.cameras = 2});
    phases.SecondPhase();
    phases.ThirdPhase();
    EXPECT_EQ(game.Errors(), std::vector<std::string>{"PhaseController on \"Phases\": m_cameraList has no camera at entry 2 (2 "
                                                      "entries); the view is not switched"});
    EXPECT_EQ(Shown(), "ThirdPanel Cam0 Cam1");
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(phases.CurrentPhase(), Phase::ThirdPhase);
}

TEST_F(PhaseControllerTest, WithoutAVehicleTheRideIsReportedAndStillCompletes)
{
    game.AddScene("Ride", RideScene({.bike = false, .gyroscooter = false}));
    ASSERT_TRUE(game.LoadScene("Ride"));
    game.Step();
    EXPECT_EQ(game.Errors(), std::vector<std::string>{"PhaseController on \"Phases\": m_bike is not set and neither is "
                                                      "m_gyroscooter; the ride has no vehicle"});
    PhaseController& phases = *PhaseController::Instance();
    phases.SecondPhase();
    phases.ThirdPhase();
    phases.FourthPhase();
    EXPECT_EQ(phases.CurrentPhase(), Phase::FourthPhase);
    EXPECT_TRUE(game.IsShown("CompletePanel"));
    EXPECT_TRUE(game.IsShown("Cam2"));
    // The first frame reported one error, so the three transitions together added just one more. A
    // missing vehicle doesn't count as a defeated one, which is why the third phase still went
    // ahead.
    EXPECT_EQ(game.Errors().size(), 2u);
}

// A newer controller takes over the instance as soon as it is added, without a frame in between.
// GameManager and UIManager do the opposite and keep the first.
TEST_F(PhaseControllerTest, LastControllerCreatedIsTheInstance)
{
    PhaseController& first = Load();
    Engine::GameObject* second = game.Create("LaterPhases");
    auto* later = second->AddComponent<PhaseController>();
    EXPECT_EQ(PhaseController::Instance(), later);
    EXPECT_NE(PhaseController::Instance(), &first);
}

}  // namespace
}  // namespace Game::Testing
