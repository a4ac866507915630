// The bot on every level the game scene lists: a correct ride completes, a wrong or idle one fails,
// through the same input a finger gives.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "game/play/Bot.h"
#include "game/play/PlaySession.h"
#include "tests/game/play/PlayFixture.h"

namespace Game::Play::Testing {
namespace {

using Game::Testing::GameWorld;

// Plays one ride in a world of its own, with the store filled before the scene loads. The bot is
// asked for one ride of at most 120 seconds, and the cap of 10000 frames ends the loop even if the
// bot never finishes. Each frame runs BeforeFrame, Step, AfterFrame, so the bot's input is in
// place when the world steps and its result is read afterwards.
BotRide RideOnce(const std::map<std::string, int>& store, BotMode mode)
{
    GameWorld game;
    UseMemoryStore(store);
    EXPECT_TRUE(game.LoadScene("Main"));
    Bot bot(mode, 1, 120.0);
    for (int frame = 0; !bot.Finished() && frame < 10000; ++frame) {
        bot.BeforeFrame(game.GetWorld());
        game.Step();
        bot.AfterFrame(game.GetWorld());
    }
    EXPECT_TRUE(bot.Finished());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    // With no ride recorded a default BotRide is returned, so front() is not called on an empty
    // list.
    return bot.Rides().empty() ? BotRide{} : bot.Rides().front();
}

TEST(BotTest, EveryShippedLevelIsWonByCorrectSwipesAndLostByWrongOrNone)
{
    std::vector<std::string> levels;
    std::string error;
    ASSERT_TRUE(ReadLevelTemplates("Main", levels, error)) << error;
    ASSERT_FALSE(levels.empty());
    struct Case {
        BotMode mode;
        RideOutcome outcome;
    };
    const Case cases[] = {
        {BotMode::Correct, RideOutcome::Complete},
        {BotMode::Wrong, RideOutcome::Failed},
        {BotMode::Idle, RideOutcome::Failed},
    };
    for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
        for (const Case& c : cases) {
            // Names the level and the mode in the failures below, including those raised inside
            // RideOnce.
            SCOPED_TRACE(levels[static_cast<std::size_t>(level)] + ", " + BotModeName(c.mode));
            const BotRide ride = RideOnce(LaterRunOn(level), c.mode);
            EXPECT_EQ(ride.level, level);
            EXPECT_EQ(ride.outcome, c.outcome) << DescribeRide(ride, c.mode);
            EXPECT_GT(ride.arrows, 0);
            if (c.mode == BotMode::Correct) {
                EXPECT_EQ(ride.swipedRight, ride.arrows);
                // One swipe for each arrow: a repeated swipe would fail here even if the ride was
                // completed.
                EXPECT_EQ(ride.swipes, ride.arrows);
            }
            if (c.mode == BotMode::Wrong) {
                EXPECT_EQ(ride.swipedRight, 0);
                // No exact count, since the ride may fail before the later arrows come up.
                EXPECT_GE(ride.swipes, 1);
            }
            if (c.mode == BotMode::Idle) {
                EXPECT_EQ(ride.swipes, 0);
            }
            EXPECT_GT(ride.seconds, 1.0);
        }
    }
}

TEST(BotTest, TheFirstRunTutorialIsSwipedThroughAndTheNextRideStartsOnTheNextLevel)
{
    GameWorld game;
    std::vector<std::string> levels;
    std::string error;
    ASSERT_TRUE(ReadLevelTemplates("Main", levels, error)) << error;
    // A first run (no "Tutorial" yet) stored on the last level: the next ride wraps to the first.
    const int last = static_cast<int>(levels.size()) - 1;
    UseMemoryStore({{"Level", last}});
    ASSERT_TRUE(game.LoadScene("Main"));
    Bot bot(BotMode::Correct, 2);
    std::vector<std::string> lines;
    bot.onRide = [&](const BotRide& ride) { lines.push_back(DescribeRide(ride, BotMode::Correct)); };
    for (int frame = 0; !bot.Finished() && frame < 20000; ++frame) {
        bot.BeforeFrame(game.GetWorld());
        game.Step();
        bot.AfterFrame(game.GetWorld());
    }
    ASSERT_EQ(bot.Rides().size(), 2u);
    EXPECT_EQ(bot.Rides()[0].level, last);
    EXPECT_EQ(bot.Rides()[1].level, 0);
    EXPECT_GT(bot.Rides()[0].swipes, 0);
    for (const BotRide& ride : bot.Rides()) EXPECT_EQ(ride.outcome, RideOutcome::Complete) << DescribeRide(ride, BotMode::Correct);
    // The stored number keeps growing while the level played wraps: with 8 levels it starts at 7,
    // the second ride is on level 0, and two completed rides leave 9.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level"), last + 2);
    ASSERT_EQ(lines.size(), 2u);
    // The line counts rides and levels from one, so index 7 is printed as level 8.
    EXPECT_TRUE(lines[0].starts_with("Bot ride 1: level " + std::to_string(last + 1) + " (" + bot.Rides()[0].levelName + ") complete in ")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(std::to_string(bot.Rides()[1].swipes) + " swipes (correct)")) << lines[1];
}

TEST(BotTest, ARideThatShowsNoResultEndsAsStalled)
{
    GameWorld game;
    UseMemoryStore(LaterRunOn(0));
    ASSERT_TRUE(game.LoadScene("Main"));
    // Time frozen after the start: the vehicle never reaches anything.
    Bot bot(BotMode::Correct, 3, 2.0);
    for (int frame = 0; !bot.Finished() && frame < 1000; ++frame) {
        bot.BeforeFrame(game.GetWorld());
        game.Step();
        // Frames 0 to 3 run normally so that the ride can start. From frame 4 the scale is set to
        // 0 after each step, which also overrides a value the game set during that step.
        if (!bot.Rides().empty() || frame > 3) Engine::Time::SetTimeScale(0.0f);
        bot.AfterFrame(game.GetWorld());
    }
    ASSERT_TRUE(bot.Finished());
    // Three rides were asked for, but the first stall finishes the bot.
    ASSERT_EQ(bot.Rides().size(), 1u);
    EXPECT_EQ(bot.Rides()[0].outcome, RideOutcome::Stalled);
    // The 2 second limit runs out while game time stands still, so the bot cannot be measuring it
    // in scaled time.
    EXPECT_NEAR(bot.Rides()[0].seconds, 2.0, 0.05);
}

}  // namespace
}  // namespace Game::Play::Testing
