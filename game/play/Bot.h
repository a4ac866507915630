#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Handle.h"

namespace Engine {
class World;
}

namespace Game {
class GameManager;
}

namespace Game::Play {

/// How the bot answers the arrows: with their direction, with the opposite one, or not at all.
enum class BotMode { Correct, Wrong, Idle };

/// Parses "correct", "wrong" or "idle".
std::optional<BotMode> ParseBotMode(const std::string& text);
const char* BotModeName(BotMode mode);

/// How one ride ended.
enum class RideOutcome { Complete, Failed, Stalled };
const char* RideOutcomeName(RideOutcome outcome);

/// One ride the bot made.
struct BotRide {
    int number = 0;          ///< 1 for the first ride of the run
    int level = -1;          ///< index of the level template
    std::string levelName;   ///< name of the placed level's root object
    RideOutcome outcome = RideOutcome::Stalled;
    double seconds = 0.0;    ///< unscaled seconds from the start tap to the outcome
    int swipes = 0;          ///< drags made at the circle
    int arrows = 0;          ///< arrows of the level's stunt
    int swipedRight = 0;     ///< arrows marked as swiped right
};

/// The ride's line: "Bot ride 1: level 3 (SwipeLevel) complete in 21.35 s, 5 swipes (correct)".
std::string DescribeRide(const BotRide& ride, BotMode mode);

/// Plays the game scene the way a finger would, through Engine::Input and the UI event system only:
/// taps the start panel's button, holds the gas (pointer 0) from then on, swipes each arrow while it is
/// the current arrow with a multi-frame drag of pointer 1 on the touch relay's surface (a press, a small
/// move under the swipe gate, a move over it, the release), and when the level-complete or game-over
/// panel shows, lets go of the gas and taps that panel's button. The scene then reloads and, while
/// rides remain, the next ride begins.
///
/// Per frame: BeforeFrame() before World::Step (it feeds the input), AfterFrame() after it. A ride that
/// shows no result within `rideTimeout` seconds ends as stalled.
class Bot {
public:
    explicit Bot(BotMode mode, int rides = 1, double rideTimeout = 120.0);

    void BeforeFrame(Engine::World& world);
    void AfterFrame(Engine::World& world);
    /// True once every ride has ended (and the last result button was tapped).
    bool Finished() const { return m_finished; }
    const std::vector<BotRide>& Rides() const { return m_rides; }
    BotMode Mode() const { return m_mode; }

    /// Told of each ride as it ends (before its result button is tapped).
    std::function<void(const BotRide&)> onRide;

private:
    enum class Step { WaitScene, TapStart, HoldGas, Riding, TapResult, Done };

    void Tap(const glm::vec2& at);
    void EndRide(RideOutcome outcome);

    BotMode m_mode;
    int m_ridesWanted;
    double m_rideTimeout;
    Step m_step = Step::WaitScene;
    Engine::Handle<GameManager> m_scene;
    std::vector<BotRide> m_rides;
    BotRide m_ride;
    double m_startedAt = 0.0;
    bool m_gasHeld = false;
    glm::vec2 m_gasAt{0.0f};
    // The drag in progress: frames done so far (0: none), where the finger is, its direction.
    int m_dragFrame = 0;
    glm::vec2 m_dragAt{0.0f};
    glm::vec2 m_dragDirection{0.0f};
    const void* m_draggedArrow = nullptr;
    const void* m_tutorialArrow = nullptr;
    bool m_finished = false;
};

}  // namespace Game::Play
