#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/swipe/TouchHandler.h"
#include "tests/game/swipe/SwipeStunt.h"

// The swipe level of the game scene on a later load (no tutorial), played headless with real drags.
namespace Game::Testing {
namespace {

class SwipeStuntTest : public ::testing::Test, protected SwipeStunt {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Load(false));
        ASSERT_TRUE(RideToStunt());
    }
};

TEST_F(SwipeStuntTest, TheLevelPlacesStartAndEndBeyondTheDetectDistanceOnBothSidesOfTheCircle)
{
    const glm::vec3 circle = Circle().GetTransform().Position();
    const glm::vec3 start = game.Object("ArrowStart").GetTransform().Position();
    const glm::vec3 end = game.Object("ArrowEnd").GetTransform().Position();
    EXPECT_GT(glm::distance(start, circle), ArrowController::DetectDistance());
    EXPECT_GT(glm::distance(end, circle), ArrowController::DetectDistance());
    EXPECT_LT(glm::dot(start - circle, end - circle), 0.0f) << "the arrows pass over the circle";
    ASSERT_EQ(Track().SpawnedArrowsList().size(), ArrowCount);
    const std::vector<ArrowDirection> expected{ArrowDirection::Right, ArrowDirection::Up, ArrowDirection::Left,
                                               ArrowDirection::Down, ArrowDirection::Right};
    EXPECT_EQ(Track().ArrowList(), expected);
    EXPECT_EQ(&Track().ArrowList(), &Phases().ArrowList()) << "the phase controller's list itself";
    for (std::size_t i = 0; i < ArrowCount; ++i) {
        EXPECT_EQ(ArrowAt(i).Direction(), expected[i]);
        EXPECT_EQ(ArrowAt(i).GetGameObject().Parent(), &Track().GetGameObject());
        EXPECT_EQ(ArrowAt(i).GetGameObject().ActiveSelf(), i == 0) << "only the first is launched in the start-up frame";
    }
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    EXPECT_TRUE(game.Errors().empty());
    // An arrow leaves the circle's reach before 55 percent of its travel, where the last one's timer
    // starts the third phase and hides the touch panel: every arrow can be swiped.
    const float leaveAt = (glm::distance(start, circle) + ArrowController::DetectDistance()) / glm::distance(start, end);
    EXPECT_LT(leaveAt, 0.55f);
}

/// One row: which arrow, the drag's moves (one drag event each), what follows.
struct DragCase {
    const char* name;
    std::size_t arrow;
    std::vector<glm::vec2> moves;
    bool swiped;
    bool defeated;
};

TEST(SwipeJudgementTest, EachDragIsJudgedOnTheCurrentArrowsAxisAlone)
{
    const DragCase cases[] = {
        // name                                arrow  moves (dx, dy) per drag event       swiped defeated
        {"Right: plain right", 0, {{40, 0}}, true, false},
        {"Right: (25, -30) right", 0, {{25, -30}}, true, false},
        {"Right: (10, 40) wrong", 0, {{10, 40}}, false, true},
        {"Right: (20, 30) dx at the bound", 0, {{20, 30}}, false, false},
        {"Right: (-40, 0) wrong", 0, {{-40, 0}}, false, true},
        {"Right: slow swipe under the gate", 0, {{20, 20}, {20, -20}, {15, 5}, {20, 0}, {-20, 20}, {20, 20}}, false, false},
        {"Right: right, then curving up", 0, {{40, 0}, {30, 30}, {0, 40}}, true, true},
        {"Up: (0, 40) right", 1, {{0, 40}}, true, false},
        {"Up: (40, 0) wrong", 1, {{40, 0}}, false, true},
        {"Left: (-40, 0) right", 2, {{-40, 0}}, true, false},
        {"Left: (-20, 30) dx at the bound", 2, {{-20, 30}}, false, false},
        {"Down: (0, -40) right", 3, {{0, -40}}, true, false},
        {"Down: (0, 40) wrong", 3, {{0, 40}}, false, true},
        {"Down: (40, 0) wrong", 3, {{40, 0}}, false, true},
        {"Down: (30, -20) dy at the bound", 3, {{30, -20}}, false, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeStunt stunt;
        ASSERT_TRUE(stunt.Load(false));
        ASSERT_TRUE(stunt.RideToStunt());
        for (std::size_t i = 0; i < c.arrow; ++i) ASSERT_TRUE(stunt.SwipeRightWhenCurrent(i));
        ASSERT_TRUE(stunt.StepUntilCurrent(c.arrow));
        const float slowMotion = Engine::Time::TimeScale();
        stunt.game.Log().Clear();
        stunt.Swipe(c.moves);
        Arrow& arrow = stunt.ArrowAt(c.arrow);
        ASSERT_EQ(ArrowController::CurrentArrow(), &arrow) << "judged while at the circle";
        EXPECT_EQ(arrow.IsSwiped(), c.swiped);
        EXPECT_EQ(stunt.Defeated(), c.defeated);
        EXPECT_EQ(stunt.Infos(), c.defeated ? std::vector<std::string>{"!COOL"} : std::vector<std::string>{})
            << "a right swipe logs nothing outside the tutorial";
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), c.defeated ? 0.75f : slowMotion);
    }
}

TEST_F(SwipeStuntTest, ARightSwipePulsesTheCircleAndItRestsWhite)
{
    ASSERT_TRUE(StepUntilCurrent(0));
    const float scale = Engine::Time::TimeScale();
    glm::vec2 at = game.PressOn("SwipeSurface", 1);
    game.Step();
    at.x += Stroke;
    game.PointerMove(at.x, at.y, 1);
    game.Step();  // the drag is judged and the pulse's tweens take their first step
    const Engine::Transform& circle = Circle().GetTransform();
    EXPECT_FLOAT_EQ(circle.LocalScale().x, 1.0f);
    // Each half lasts 0.3 s of real time at a steady time scale: 18 frames of 1/60 s.
    game.Step(9);
    EXPECT_GT(circle.LocalScale().x, 1.05f);
    EXPECT_LT(circle.LocalScale().x, 1.2f);
    EXPECT_GT(Circle().Red(), 0.05f);
    EXPECT_LT(Circle().Red(), 0.95f);
    game.Step(9);
    EXPECT_FLOAT_EQ(circle.LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(Circle().Red(), 0.0f);
    EXPECT_FLOAT_EQ(Circle().Green(), 1.0f);
    EXPECT_FLOAT_EQ(Circle().Blue(), 0.0f);
    game.Step(17);
    EXPECT_LT(circle.LocalScale().x, 1.2f);
    EXPECT_GT(circle.LocalScale().x, 1.0f);
    game.Step();
    EXPECT_FLOAT_EQ(circle.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Circle().Red(), 1.0f);
    EXPECT_FLOAT_EQ(Circle().Blue(), 1.0f);
    game.Step();  // the image shows what the last frame's tweens wrote
    EXPECT_EQ(game.Get<Engine::UI::Image>("Circle").Color(), Engine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), scale);
    game.PointerUp(at.x, at.y, 1);
}

TEST_F(SwipeStuntTest, ADragAtTheEmptyCircleDefeatsTheVehicle)
{
    ASSERT_EQ(ArrowController::CurrentArrow(), nullptr);
    game.Log().Clear();
    Swipe({{-25, 0}});
    EXPECT_EQ(Infos(), std::vector<std::string>{"No Arrows !COOL"});
    EXPECT_TRUE(Defeated());
    EXPECT_FALSE(game.IsShown("TouchPanel"));
}

TEST_F(SwipeStuntTest, AMissedArrowDefeatsOnceWhenItLeavesTheCircle)
{
    ASSERT_TRUE(StepUntilCurrent(0));
    game.Log().Clear();
    ASSERT_TRUE(game.StepUntil([] { return ArrowController::CurrentArrow() == nullptr; }, 600));
    EXPECT_TRUE(Defeated());
    EXPECT_GE(DistanceToCircle(ArrowAt(0)), ArrowController::DetectDistance());
    EXPECT_EQ(Infos(), std::vector<std::string>{"Swiped arrow !COOL"});
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    // The ride has ended: the next arrow passes the circle without being elected, so no second miss
    // follows, and the game over (its time-scale line) comes once.
    game.Log().Clear();
    EXPECT_FALSE(StepUntilCurrent(1, 600));
    EXPECT_EQ(Infos(), std::vector<std::string>{"0.75"});
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
}

TEST_F(SwipeStuntTest, TheTrackListensUntilTheSceneReloadsAndCurrentArrowReadsNoneAfterIt)
{
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 2u) << "the surface's SwipeController and the track";
    ASSERT_TRUE(StepUntilCurrent(0));
    GameManager::Instance()->Restart();
    game.Step(2);  // the reload at the end of the first, the new scene's first frame
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 0u) << "the new scene's listeners wait for the second phase";
    EXPECT_FALSE(game.IsShown("StuntRig"));
}

/// The launches and the third phase on scaled time: arrow k at k x d, the third phase at
/// (n - 1) x d + 0.55 x T from the start-up, each up to one frame late; run at the level's slow motion
/// and again with the time scale switched to 1 right after the start-up frame.
class ArrowTimingTest : public ::testing::TestWithParam<float>, protected SwipeStunt {};

TEST_P(ArrowTimingTest, LaunchesAndTheThirdPhaseKeepToTheSpawnDelayAndTravelTime)
{
    ASSERT_TRUE(Load(false));
    ASSERT_TRUE(RideToStunt());
    const double t0 = Engine::Time::ElapsedTime();
    Engine::Time::SetTimeScale(GetParam());
    const double frame = GetParam() / 60.0;
    const double d = 0.8, T = 2.5, slack = 1e-4;
    ASSERT_FLOAT_EQ(Track().TravelTime(), T);

    std::vector<double> launched(ArrowCount, -1.0);
    launched[0] = 0.0;
    double thirdPhase = -1.0;
    auto step = [&] {
        game.Step();
        const double now = Engine::Time::ElapsedTime() - t0;
        for (std::size_t k = 1; k < ArrowCount; ++k)
            if (launched[k] < 0.0 && ArrowAt(k).GetGameObject().ActiveSelf()) launched[k] = now;
        if (thirdPhase < 0.0 && Phases().CurrentPhase() == Phase::ThirdPhase) thirdPhase = now;
    };
    while (thirdPhase < 0.0 && Engine::Time::ElapsedTime() - t0 < 10.0) {
        // The player swipes the arrow at the circle right, one drag event, as soon as it is there.
        if (Arrow* current = ArrowController::CurrentArrow(); current && !current->IsSwiped())
            game.DragOn("SwipeSurface", {StrokeFor(current->Direction())}, 1, step);
        else step();
    }
    for (std::size_t k = 0; k < ArrowCount; ++k) {
        EXPECT_GE(launched[k], k * d - slack) << "arrow " << k;
        EXPECT_LE(launched[k], k * d + frame + slack) << "arrow " << k;
    }
    const double expected = (ArrowCount - 1) * d + 0.55 * T;
    EXPECT_GE(thirdPhase, expected - slack);
    EXPECT_LE(thirdPhase, expected + frame + slack);
    for (std::size_t k = 0; k < ArrowCount; ++k) EXPECT_TRUE(ArrowAt(k).IsSwiped()) << "arrow " << k;
    EXPECT_FALSE(Defeated());
    EXPECT_TRUE(game.IsShown("ThirdPhaseMarker")) << "the track's timer, not the marker, started the third phase";
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game.IsShown("ThirdPanel"));
    EXPECT_FALSE(game.IsShown("TouchPanel"));
    for (const char* line : {"!COOL", "No Arrows !COOL", "Swiped arrow !COOL"}) EXPECT_EQ(game.Log().Count(line), 0) << line;

    ASSERT_TRUE(game.StepUntil([&] { return Phases().CurrentPhase() == Phase::FourthPhase; }, 3000));
    EXPECT_TRUE(game.IsShown("CompletePanel"));
    EXPECT_FALSE(Defeated());
}

INSTANTIATE_TEST_SUITE_P(LevelSlowMotionAndNormalSpeed, ArrowTimingTest, ::testing::Values(0.4f, 1.0f));

}  // namespace
}  // namespace Game::Testing
