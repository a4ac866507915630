/*
 * Rides to the swipe stunt and plays the tutorial there, feeding it right, wrong and early swipes.
 * Progress is read from the global time scale, which is 0 while the tutorial waits, 0.15 after a
 * right swipe and 1 again in the third phase, and from the instruction text, the arrows' state and
 * the logged lines. Tests clear the log just before an action, so that Infos() can be compared
 * exactly with what that action wrote. Loading, riding and swiping helpers come with SwipeStunt.h.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/swipe/Tutorial.h"
#include "tests/game/swipe/SwipeStunt.h"

// The first ride after a fresh install: the tutorial on the swipe level of the game scene.
namespace Game::Testing {
namespace {

using Strings = std::vector<std::string>;

class TutorialTest : public ::testing::Test, protected SwipeStunt {
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so the tests can count on
        // standing at the stunt.
        ASSERT_TRUE(Load(true));
        ASSERT_TRUE(RideToStunt());
    }
    // Compares with exactly 0, so that the 0.15 of slow motion is not taken for a pause. The 3000
    // bounds the wait, and false means no pause came.
    bool StepUntilPaused() { return game.StepUntil([] { return Engine::Time::TimeScale() == 0.0f; }, 3000); }
    std::string Instruction() { return game.Get<Engine::UI::Text>("SwipeText").GetText(); }
    bool BackdropShown() { return game.Get<Engine::UI::Image>("TutorialBackdrop").Enabled(); }
    Tutorial& Overlay() { return game.Get<Tutorial>("Tutorial"); }
    // As long as the right stroke, so a swipe made with it can fail by its direction only.
    static glm::vec2 Opposite(ArrowDirection direction) { return -StrokeFor(direction); }
};

TEST_F(TutorialTest, PausesAtTheFirstThreeArrowsNamingTheSwipeAndResumesInSlowMotionAfterARightOne)
{
    ASSERT_TRUE(game.IsShown("Tutorial"));
    EXPECT_EQ(Overlay().TutorArrowList(), (std::vector<ArrowDirection>{ArrowDirection::Right, ArrowDirection::Up, ArrowDirection::Left}));
    EXPECT_FALSE(game.IsShown("SwipeText"));

    // Before any arrow has come, a strong drag at the empty circle does nothing.
    game.Log().Clear();
    Swipe({{-25, 0}});
    EXPECT_TRUE(Infos().empty());
    EXPECT_FALSE(Defeated());

    // Both arrays follow the order of the tutor list: Right shows "SWIPE RIGHT" and logs "this11",
    // Up logs "this1", Left logs "this21".
    const char* const texts[] = {"SWIPE RIGHT", "SWIPE UP", "SWIPE LEFT"};
    const char* const lines[] = {"this11", "this1", "this21"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("arrow " + std::to_string(k));
        ASSERT_TRUE(StepUntilPaused());
        Arrow& arrow = ArrowAt(k);
        EXPECT_EQ(Tutorial::CurrentArrow(), &arrow);
        // These are two separate pointers that agree during a pause. They part later: the
        // tutorial's stays on the third arrow while the controller's goes on to the fourth and
        // fifth.
        EXPECT_EQ(ArrowController::CurrentArrow(), &arrow) << "the track elected it first";
        EXPECT_LT(DistanceToCircle(arrow), 100.0f);
        EXPECT_TRUE(arrow.IsTutorStarted());
        EXPECT_EQ(Instruction(), texts[k]);
        EXPECT_TRUE(game.IsShown("SwipeText"));
        EXPECT_TRUE(BackdropShown());
        // The count has already gone up while the game is still paused: 1 at the first arrow, then
        // 2 and 3.
        EXPECT_EQ(Overlay().CurrentTutorStep(), static_cast<int>(k) + 1);

        // Frozen: nothing moves, nothing is launched, and a wrong swipe changes nothing, however long.
        const glm::vec3 at = arrow.GetTransform().Position();
        // Remembered rather than assumed, since the next arrow may or may not be under way when
        // the pause comes.
        const bool nextLaunched = ArrowAt(k + 1).GetGameObject().ActiveSelf();
        game.Log().Clear();
        Swipe({Opposite(arrow.Direction())});
        game.Step(120);
        // Exact equality is right here, as no scaled time passes in the 120 frames.
        EXPECT_EQ(arrow.GetTransform().Position(), at);
        EXPECT_EQ(ArrowAt(k + 1).GetGameObject().ActiveSelf(), nextLaunched);
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
        EXPECT_FALSE(arrow.IsSwiped());
        EXPECT_FALSE(Defeated());
        EXPECT_TRUE(Infos().empty());

        // Pressed, moved and released by hand instead of through Swipe, because the checks below
        // must see that the stroke counts while the finger is still down.
        glm::vec2 point = game.PressOn("SwipeSurface", 1);
        game.Step();
        point += StrokeFor(arrow.Direction());
        game.PointerMove(point.x, point.y, 1);
        game.Step();
        EXPECT_TRUE(arrow.IsSwiped());
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.15f);
        EXPECT_EQ(Infos(), (Strings{"Change Time Scale 2", lines[k]}));
        EXPECT_EQ(Instruction(), "");
        EXPECT_FALSE(BackdropShown());
        if (k == 0) {
            // The pulse started at time scale 0: its first half jumped to its end in this frame's tween
            // step, and its second half runs 0.3 x 0.15 s of scaled time, 18 frames.
            const Engine::Transform& circle = Circle().GetTransform();
            EXPECT_FLOAT_EQ(circle.LocalScale().x, 1.2f);
            EXPECT_FLOAT_EQ(Circle().Red(), 0.0f);
            EXPECT_FLOAT_EQ(Circle().Green(), 1.0f);
            // A frame of 1/60 s adds 0.0025 s of scaled time at 0.15, so 0.045 s takes 18 frames:
            // after 17 the circle is still enlarged, and the next one ends the pulse.
            game.Step(17);
            EXPECT_GT(circle.LocalScale().x, 1.0f);
            game.Step();
            EXPECT_FLOAT_EQ(circle.LocalScale().x, 1.0f);
            EXPECT_FLOAT_EQ(Circle().Red(), 1.0f);
        }
        game.PointerUp(point.x, point.y, 1);
        game.Step();
        EXPECT_EQ(game.IsShown("Tutorial"), k < 2) << "hidden after the third";
    }
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.15f);

    // The fourth and fifth arrows pass at 0.15 without a pause; the right swipes still reach the hidden
    // tutorial's Continue.
    for (std::size_t k = 3; k < ArrowCount; ++k) {
        game.Log().Clear();
        // The condition runs on each step, so the check inside it catches even a short pause on
        // the way. It has to be an EXPECT, since an ASSERT cannot return from a lambda that gives
        // back a bool.
        ASSERT_TRUE(game.StepUntil([&] {
            EXPECT_GT(Engine::Time::TimeScale(), 0.0f);
            return ArrowController::CurrentArrow() == &ArrowAt(k) && DistanceToCircle(ArrowAt(k)) < 100.0f;
        }));
        Swipe({StrokeFor(ArrowAt(k).Direction())});
        EXPECT_TRUE(ArrowAt(k).IsSwiped());
        EXPECT_FALSE(ArrowAt(k).IsTutorStarted());
        EXPECT_EQ(Infos(), (Strings{"Change Time Scale 2", k == 3 ? "this" : "this11"}));
    }
    EXPECT_EQ(Tutorial::CurrentArrow(), &ArrowAt(2));
    ASSERT_TRUE(game.StepUntil([&] { return Phases().CurrentPhase() == Phase::ThirdPhase; }, 3000));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Defeated());
}

TEST_F(TutorialTest, ARightSwipeBeforeThePauseCountsButTheArrowStillPausesTheGame)
{
    ASSERT_TRUE(StepUntilCurrent(0));
    // Pauses come below a distance of 100, so more than 130 makes sure that the swipe lands before
    // the pause.
    ASSERT_GT(DistanceToCircle(ArrowAt(0)), 130.0f);
    game.Log().Clear();
    Swipe({{Stroke, 0}});
    EXPECT_TRUE(ArrowAt(0).IsSwiped());
    EXPECT_EQ(Infos(), (Strings{"Change Time Scale 2", "this11"}));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.15f);
    // The early swipe marks the arrow and starts slow motion but does not advance the tutorial, so
    // the pause for this arrow is still to come.
    EXPECT_EQ(Overlay().CurrentTutorStep(), 0);
    EXPECT_TRUE(game.IsShown("Tutorial"));

    ASSERT_TRUE(StepUntilPaused());
    EXPECT_EQ(Instruction(), "SWIPE RIGHT");
    EXPECT_LT(DistanceToCircle(ArrowAt(0)), 100.0f);
    game.Step(60);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f) << "it waits for one more right swipe";
    Swipe({{Stroke, 0}});
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.15f);
    EXPECT_EQ(Overlay().CurrentTutorStep(), 1);
}

TEST_F(TutorialTest, NeverRunsOnALaterLoad)
{
    GameManager::Instance()->Restart();
    game.Step(2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Tutorial"), 0);
    ASSERT_TRUE(RideToStunt());
    ASSERT_TRUE(StepUntilCurrent(0));
    game.Log().Clear();
    // Lets the first arrow go by without a swipe, until no arrow is current.
    ASSERT_TRUE(game.StepUntil([] { return ArrowController::CurrentArrow() == nullptr; }, 600));
    EXPECT_FALSE(game.IsShown("Tutorial"));
    EXPECT_FALSE(ArrowAt(0).IsTutorStarted());
    EXPECT_TRUE(Defeated()) << "an unswiped arrow is missed without the tutorial";
    // The exact match also shows that no "Change Time Scale 2" was logged, the line that comes
    // with a right swipe.
    EXPECT_EQ(Infos(), Strings{"Swiped arrow !COOL"});
}

}  // namespace
}  // namespace Game::Testing
