/*
 * Drives the game scene with key presses and checks that they have the same results as touches:
 * swipes at the circle, holding the gas, pressing a panel's button, pausing and restarting. The
 * tests work through SwipeStunt, which loads the scene and rides to the stunt, and then read the
 * outcome from arrows, log lines, shown panels and stored preferences. Key state is changed
 * between frames and takes effect when the world is stepped, so the number of steps between a
 * press and its release matters.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/swipe/GasButton.h"
#include "game/ui/PauseMenu.h"
#include "game/vehicles/Bike.h"
#include "tests/game/swipe/SwipeStunt.h"

// Keyboard play on the game scene: every key goes the way of the touch it stands for.
namespace Game::Testing {
namespace {

using Engine::KeyCode;

// Press and release get a frame each, so the game sees the key go down and then up. Tests that
// reload the scene hold the key themselves over two steps instead.
void Tap(GameWorld& game, KeyCode key)
{
    game.KeyDown(key);
    game.Step();
    game.KeyUp(key);
    game.Step();
}

/// One row: the arrow at the circle (its direction in the level: Right, Up, Left, Down, Right), the key
/// pressed, and what a drag in the key's direction does to it.
struct KeySwipeCase {
    const char* name;
    // Counted from 0; the arrows before it have to be swiped correctly first.
    std::size_t arrow;
    KeyCode key;
    bool swiped;
    bool defeated;
};

TEST(KeyboardSwipeTest, ArrowAndLetterKeysAreJudgedLikeADragInTheirDirection)
{
    const KeySwipeCase cases[] = {
        // name                     arrow  key                    swiped defeated
        {"Right arrow: right key", 0, KeyCode::RightArrow, true, false},
        {"Right arrow: D", 0, KeyCode::D, true, false},
        {"Right arrow: left key", 0, KeyCode::LeftArrow, false, true},
        {"Right arrow: W", 0, KeyCode::W, false, true},
        {"Up arrow: up key", 1, KeyCode::UpArrow, true, false},
        {"Up arrow: W", 1, KeyCode::W, true, false},
        {"Up arrow: S", 1, KeyCode::S, false, true},
        {"Left arrow: left key", 2, KeyCode::LeftArrow, true, false},
        {"Left arrow: A", 2, KeyCode::A, true, false},
        {"Left arrow: right key", 2, KeyCode::RightArrow, false, true},
        {"Down arrow: down key", 3, KeyCode::DownArrow, true, false},
        {"Down arrow: S", 3, KeyCode::S, true, false},
        {"Down arrow: up key", 3, KeyCode::UpArrow, false, true},
    };
    // Each row gets a fresh stunt, since a wrong key ends in defeat and would spoil the rows after
    // it.
    for (const KeySwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeStunt stunt;
        ASSERT_TRUE(stunt.Load(false));
        ASSERT_TRUE(stunt.RideToStunt());
        // For arrow 2, arrows 0 and 1 are swiped the right way here, and then the next line waits
        // until arrow 2 is at the circle.
        for (std::size_t i = 0; i < c.arrow; ++i) ASSERT_TRUE(stunt.SwipeRightWhenCurrent(i));
        ASSERT_TRUE(stunt.StepUntilCurrent(c.arrow));
        // Drops what the ride and the earlier swipes logged, so that Infos below holds just the
        // key's own result.
        stunt.game.Log().Clear();
        Tap(stunt.game, c.key);
        EXPECT_EQ(stunt.ArrowAt(c.arrow).IsSwiped(), c.swiped);
        EXPECT_EQ(stunt.Defeated(), c.defeated);
        // A correct swipe logs nothing at this level; a wrong one logs exactly one line.
        EXPECT_EQ(stunt.Infos(), c.defeated ? std::vector<std::string>{"!COOL"} : std::vector<std::string>{});
    }
}

TEST(KeyboardSwipeTest, AKeyAtTheEmptyCircleIsAStrongDragThere)
{
    SwipeStunt stunt;
    ASSERT_TRUE(stunt.Load(false));
    ASSERT_TRUE(stunt.RideToStunt());
    // The precondition of this test: right after RideToStunt no arrow has reached the circle yet.
    // The key is then judged as a stray swipe, with a message of its own.
    ASSERT_EQ(ArrowController::CurrentArrow(), nullptr);
    stunt.game.Log().Clear();
    Tap(stunt.game, KeyCode::A);
    EXPECT_EQ(stunt.Infos(), std::vector<std::string>{"No Arrows !COOL"});
    EXPECT_TRUE(stunt.Defeated());
}

/// Hears the gas button's events as the vehicles do.
struct GasListener : Engine::Object {
    // Kept in order of arrival, so a repeated or missing event shows up in the comparison.
    std::vector<std::string> heard;
    void Down(Engine::UI::PointerEventData&) { heard.push_back("down"); }
    void Up(Engine::UI::PointerEventData&) { heard.push_back("up"); }
};

TEST(KeyboardGasTest, SpaceOrUpHoldsTheGasThroughTheButtonsOwnEvents)
{
    // The up arrow is also a swipe key at the stunt, so it is tested here as gas at the beginning
    // of the ride.
    for (KeyCode key : {KeyCode::Space, KeyCode::UpArrow}) {
        SwipeStunt stunt;
        ASSERT_TRUE(stunt.Load(false));
        GasListener listener;
        GasButton::OnPointerDownEvent.Subscribe(&listener, &GasListener::Down);
        GasButton::OnPointerUpEvent.Subscribe(&listener, &GasListener::Up);
        stunt.game.KeyDown(key);
        stunt.game.Step(2);
        EXPECT_TRUE(listener.heard.empty()) << "no gas button shows on the start panel";
        // Released before the ride starts, so that the next KeyDown is a new press and not the
        // continuation of this one.
        stunt.game.KeyUp(key);
        stunt.game.Step();
        stunt.game.ClickOn("StartButton");
        stunt.game.Step();
        stunt.game.KeyDown(key);
        // Held for 30 frames, yet a single "down" is expected: holding must not repeat the event.
        stunt.game.Step(30);
        const Bike& bike = stunt.game.Get<Bike>("Bike");
        EXPECT_EQ(listener.heard, std::vector<std::string>{"down"});
        EXPECT_GT(bike.GetTransform().Position().z, 0.05f) << "the bike rides while the key is held";
        stunt.game.KeyUp(key);
        stunt.game.Step();
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"down", "up"}));
        // The events are static and outlive the listener, which is local to this pass of the loop.
        // The checks since subscribing are EXPECTs, which do not return early, so these lines are
        // reached even when one fails.
        GasButton::OnPointerDownEvent.Unsubscribe(&listener, &GasListener::Down);
        GasButton::OnPointerUpEvent.Unsubscribe(&listener, &GasListener::Up);
    }
}

TEST(KeyboardPanelTest, EnterPressesTheButtonOfThePanelThatShows)
{
    SwipeStunt stunt;
    GameWorld& game = stunt.game;
    ASSERT_TRUE(stunt.Load(false));
    Tap(game, KeyCode::Return);  // start panel: tap to ride
    EXPECT_TRUE(game.IsShown("GasPanel"));
    EXPECT_FALSE(game.IsShown("StartPanel"));

    Tap(game, KeyCode::Escape);
    ASSERT_TRUE(game.IsShown("PauseMenu"));
    Tap(game, KeyCode::Return);  // the open pause menu: resume
    EXPECT_FALSE(game.IsShown("PauseMenu"));
    EXPECT_FALSE(Engine::Time::IsPaused());

    GameManager::Instance()->CompleteLevel();
    game.KeyDown(KeyCode::Return);
    // The first frame acts on the key and reloads, the second runs the new scene with Enter still
    // held. The start panel must still show afterwards, so a held key may not press the new
    // scene's button as well.
    game.Step(2);  // level complete: next, which reloads the scene at the end of the frame
    game.KeyUp(KeyCode::Return);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level"), 3);
    EXPECT_TRUE(game.IsShown("StartPanel"));

    // Reaches game over by direct calls instead of playing up to a crash or a miss.
    GameManager::Instance()->StartGame();
    GameManager::Instance()->TurnOffPanels();
    GameManager::Instance()->GameOverOnLevel();
    game.KeyDown(KeyCode::Return);
    game.Step(2);  // game over: restart
    game.KeyUp(KeyCode::Return);
    // Unlike the next button above, a restart leaves the stored level as it was.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level"), 3);
    EXPECT_TRUE(game.IsShown("StartPanel"));
    EXPECT_FALSE(game.IsShown("GameOverPanel"));
}

TEST(KeyboardPanelTest, RRestartsTheLevelAndEscOrPPausesAndResumes)
{
    for (KeyCode pauseKey : {KeyCode::Escape, KeyCode::P}) {
        SwipeStunt stunt;
        GameWorld& game = stunt.game;
        ASSERT_TRUE(stunt.Load(false));
        ASSERT_TRUE(stunt.RideToStunt());
        Tap(game, pauseKey);
        EXPECT_TRUE(Engine::Time::IsPaused());
        EXPECT_TRUE(game.IsShown("PauseMenu"));
        // No arrow is at the circle here, and a swipe key there would normally mean defeat, so
        // staying undefeated shows that the key was ignored.
        Tap(game, KeyCode::D);  // swipes do nothing while paused
        EXPECT_FALSE(stunt.Defeated());
        Tap(game, pauseKey);
        EXPECT_FALSE(Engine::Time::IsPaused());
        EXPECT_FALSE(game.IsShown("PauseMenu"));

        // Pauses again, so that R is pressed from the pause and has to lift it as well.
        Tap(game, pauseKey);
        game.KeyDown(KeyCode::R);
        game.Step(2);  // a restart from the pause resumes, and the scene reloads at the end of the frame
        game.KeyUp(KeyCode::R);
        EXPECT_FALSE(Engine::Time::IsPaused());
        EXPECT_TRUE(game.IsShown("StartPanel"));
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level"), 2);
        // The current arrow is reached through a static call and belongs to the old scene, so the
        // reload has to clear it.
        EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    }
}

}  // namespace
}  // namespace Game::Testing
