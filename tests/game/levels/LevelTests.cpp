/*
 * Rides the levels of the game scene headless through LevelRide and checks how each ride ends. The
 * parameterised cases load a level by its zero-based index, ride it with right or reversed swipes,
 * and read the returned RideRecord together with the state left in the world. The later tests
 * compare the skies of the loaded levels, step a first ride by hand through the tutorial's pauses,
 * and keep stepping a finished world to see that its result stays. Load comes before the ride,
 * since the arrow list, track and vehicle are read from the loaded scene.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/swipe/Tutorial.h"
#include "tests/game/levels/LevelRide.h"

// Every shipped level of the game scene, ridden headless with real physics by a correct and a wrong player.
namespace Game::Testing {
namespace {

// The sky test needs at least four levels, as it takes begin() + 4 of a list this long.
constexpr int ShippedLevels = 8;

// gtest builds a new instance for each test and parameter, so no world or ride flag carries over
// from one level to the next.
class ShippedLevelTest : public ::testing::TestWithParam<int>, protected LevelRide {};

TEST_P(ShippedLevelTest, ACorrectPlayerJumpsSwipesEveryArrowInTheAirAndCompletes)
{
    ASSERT_TRUE(Load(GetParam()));
    // The parameter counts from zero and the object names from one: parameter 0 looks for
    // "Level01", parameter 7 for "Level08".
    ASSERT_EQ(game.CountObjects("Level0" + std::to_string(GetParam() + 1)), 1) << "the levels play in their order";
    // HeightAboveTrack and Clearance dereference the layout on each frame, so the ride must not
    // start without one.
    ASSERT_TRUE(Track().Layout().has_value());
    const RideRecord ride = Ride(true);
    EXPECT_TRUE(ride.completed) << "ended at z " << Wheel().GetTransform().Position().z << " in phase "
                                << static_cast<int>(Phases().CurrentPhase());
    EXPECT_FALSE(ride.gameOver);
    // RideOn counts an arrow only if it reads as swiped after its stroke, so a refused swipe
    // leaves the count short.
    EXPECT_EQ(ride.swiped, static_cast<int>(Phases().ArrowList().size()));
    // Clear of the road, and over a gap clear of the line from the lip to the landing, not just of the water.
    EXPECT_GE(ride.clearance, 1.5f) << "the jump lifts the rider clear of the track";
    // Sampled in the single frame where the second phase turns into the third, with 0.05 m as the
    // least height that counts as airborne.
    EXPECT_TRUE(ride.airborneAtThirdPhase) << "the landing comes after the third phase";
    EXPECT_FALSE(Phases().Vehicle()->IsDead());
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_P(ShippedLevelTest, AWrongSwipeEndsTheRideInTheGameOverPanel)
{
    ASSERT_TRUE(Load(GetParam()));
    const RideRecord ride = Ride(false);
    EXPECT_TRUE(ride.gameOver);
    EXPECT_FALSE(ride.completed);
    // RideOn stops swiping once the vehicle is dead, and the reversed stroke must not have counted
    // as a right one.
    EXPECT_EQ(ride.swiped, 0);
    EXPECT_TRUE(Phases().Vehicle()->IsDead());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelTest, ::testing::Range(0, ShippedLevels),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });

/// The scene's sky told apart by its top colour (the sky assets carry no name).
std::string SkyTop()
{
    const Engine::Color c = Engine::RenderSettings::Skybox()->GetColor("_SkyTopColor");
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

TEST(LevelOrderTest, TheLevelsTakeTheFourSkiesInTurnUnlessATesterPickedOne)
{
    std::vector<std::string> skies;
    for (int level = 0; level < ShippedLevels; ++level) {
        LevelRide ride;
        ASSERT_TRUE(ride.Load(level));
        ASSERT_TRUE(Engine::RenderSettings::Skybox());
        // The skybox is a global render setting, so its colour is read before the next level
        // loads.
        skies.push_back(SkyTop());
    }
    EXPECT_EQ(std::set<std::string>(skies.begin(), skies.begin() + 4).size(), 4u);
    for (int level = 4; level < ShippedLevels; ++level) EXPECT_EQ(skies[level], skies[level - 4]) << level;

    LevelRide picked;
    Engine::PlayerPrefs::SetInt("SkyBoxMaterials", 3);
    ASSERT_TRUE(picked.Load(0));
    // Level 0 would otherwise show skies[0], which the set check above expects to differ from
    // skies[3].
    EXPECT_EQ(SkyTop(), skies[3]) << "the tester's pick, not the first level's sky";
}

std::string InstructionFor(ArrowDirection direction)
{
    switch (direction) {
    case ArrowDirection::Right: return "SWIPE RIGHT";
    case ArrowDirection::Up: return "SWIPE UP";
    case ArrowDirection::Left: return "SWIPE LEFT";
    case ArrowDirection::Down: return "SWIPE DOWN";
    }
    return {};
}

TEST(FirstRideTest, AFreshInstallMeetsTheTutorialOnLevelOneAndFinishesIt)
{
    LevelRide ride;
    ASSERT_TRUE(ride.Load(0, true));
    GameWorld& game = ride.game;
    // Step the first ride until the tutorial pauses, and read each instruction it shows.
    game.ClickOn("StartButton");
    game.Step();
    game.PressOn("GasButton");
    std::vector<std::string> taught;
    // At most three arrows are taught: a list of two gives two pauses, a list of six gives three.
    const int taughtCount = std::min<int>(3, static_cast<int>(ride.Phases().ArrowList().size()));
    for (int k = 0; k < taughtCount; ++k) {
        ASSERT_TRUE(game.StepUntil([&] { return Engine::Time::TimeScale() == 0.0f; }, 3000)) << "pause " << k;
        ASSERT_TRUE(game.IsShown("Tutorial"));
        taught.push_back(game.Get<Engine::UI::Text>("SwipeText").GetText());
        EXPECT_GT(ride.HeightAboveTrack(), 0.5f) << "the pause holds the rider in the air";
        Arrow* arrow = Tutorial::CurrentArrow();
        ASSERT_NE(arrow, nullptr);
        // Pointer 0 still holds the gas, so the swipe uses pointer 1; press, move and release each
        // get a frame of their own.
        glm::vec2 at = game.PressOn("SwipeSurface", 1);
        game.Step();
        at += SwipeStunt::StrokeFor(arrow->Direction());
        game.PointerMove(at.x, at.y, 1);
        game.Step();
        game.PointerUp(at.x, at.y, 1);
        game.Step();
        EXPECT_TRUE(arrow->IsSwiped()) << "pause " << k;
    }
    std::vector<std::string> expected;
    for (int k = 0; k < taughtCount; ++k)
        expected.push_back(InstructionFor(ride.Phases().ArrowList()[k]));
    EXPECT_EQ(taught, expected);
    // RideOn rather than Ride, because the start is already tapped and the gas is still down.
    const RideRecord rest = ride.RideOn(true);
    EXPECT_TRUE(rest.completed);
    EXPECT_FALSE(rest.gameOver);
}

/// Whether the circle or any arrow of the stunt screen is on screen.
bool StuntScreenShows(GameWorld& game)
{
    bool shown = game.IsShown("Circle");
    for (Engine::GameObject* object : game.GetWorld().Objects())
        if (object->GetComponent<Arrow>()) shown = shown || object->ActiveInHierarchy();
    return shown;
}

TEST(RideEndsOnceTest, AfterADefeatTheGameOverStaysAndTheArrowsLeaveTheScreen)
{
    LevelRide ride;
    ASSERT_TRUE(ride.Load(7));
    ASSERT_GE(ride.Phases().ArrowList().size(), 5u) << "arrows left to pass the circle after the first";
    const RideRecord record = ride.Ride(false);
    ASSERT_TRUE(record.gameOver);
    GameWorld& game = ride.game;
    // Taken from the time scale the game over left, before the log is cleared, so a later match
    // means the line was written again.
    const std::string gameOverLine = GameManager::FormatTimeScale(Engine::Time::TimeScale());
    game.Log().Clear();
    // The other arrows scroll on past the circle.
    bool panelAlways = true;
    for (int frame = 0; frame < 600; ++frame) {
        game.Step();
        panelAlways = panelAlways && game.IsShown("GameOverPanel");
    }
    EXPECT_TRUE(panelAlways) << "the game-over panel never leaves";
    for (const auto& line : game.Log().Lines()) EXPECT_NE(line.text, gameOverLine) << "a second game over";
    EXPECT_FALSE(StuntScreenShows(game));
    EXPECT_TRUE(ride.Phases().Vehicle()->IsDead());
}

TEST(RideEndsOnceTest, TheCompletePanelShowsWithoutTheCircleOrArrows)
{
    LevelRide ride;
    ASSERT_TRUE(ride.Load(0));
    ASSERT_TRUE(ride.Ride(true).completed);
    // The ride stops in the frame the panel appears; 30 more frames give a late change time to
    // show.
    ride.game.Step(30);
    EXPECT_TRUE(ride.game.IsShown("CompletePanel"));
    EXPECT_FALSE(ride.game.IsShown("GameOverPanel"));
    EXPECT_FALSE(StuntScreenShows(ride.game));
}

}  // namespace
}  // namespace Game::Testing
