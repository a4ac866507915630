/*
 * Plays and restarts the game scene three times to check that the static gas events, which outlive
 * a reload, keep no listener from an earlier scene's bike.
 */
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/swipe/GasButton.h"
#include "game/swipe/TouchHandler.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {
namespace {

TEST(GasRelayRestartTest, ThreeRestartsLeaveExactlyOneGasListenerThatOfTheLiveBike)
{
    GameWorld game;
    ASSERT_TRUE(game.LoadScene("Main"));
    game.Step();
    for (int restart = 0; restart < 3; ++restart) {
        game.ClickOn("StartButton");
        game.Step();
        game.ClickOn("GasButton");
        game.Step();
        GameManager::Instance()->Restart();
        // Two frames: the scene reloads at the end of the first, and the new scene has its first
        // frame in the second.
        game.Step(2);
    }
    EXPECT_EQ(GasButton::OnPointerDownEvent.Count(), 1u);
    EXPECT_EQ(GasButton::OnPointerUpEvent.Count(), 1u);
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 0u) << "the touch panel's listeners start with the second phase";

    game.ClickOn("StartButton");
    game.Step();
    game.PressOn("GasButton");
    game.Step();
    EXPECT_FLOAT_EQ(game.Get<Wheel>("BikeWheel").Speed(), 75.0f);
}

}  // namespace
}  // namespace Game::Testing
