#pragma once

#include <memory>
#include <string>

namespace CLI {
class App;
}
namespace Engine {
class World;
}

namespace App {

/// The command line of the ways the game is driven from outside a person: replays, the bot, the level
/// validator, a chosen level, ghosts.
struct PlayOptions {
    /// --record FILE: writes the run's replay there when it ends.
    std::string record;
    /// --replay FILE: plays that replay instead of live input.
    std::string replay;
    /// --bot [correct|wrong|idle]: "" for none.
    std::string bot;
    /// --rides N: rides the bot makes.
    int rides = 1;
    /// --level N: the level (1 for the first template) to start on, in a store in memory; 0 for none.
    int level = 0;
    /// --validate: checks and rides every level of the scene, then exits.
    bool validate = false;
    /// --no-ghost: no ghost of the best ride.
    bool noGhost = false;
};

/// Adds the options above to the game's command line.
void AddPlayOptions(CLI::App& cli, PlayOptions& options);

/// What a run does around its frame loop when it is recorded, replayed, played by the bot or ghosted.
/// The loop calls Prepare before the first scene load, Started after it, BeforeFrame and AfterFrame
/// around each World::Step, and Finish at the end.
class PlayModes {
public:
    PlayModes(const PlayOptions& options, std::string scene, bool window);
    ~PlayModes();
    PlayModes(const PlayModes&) = delete;
    PlayModes& operator=(const PlayModes&) = delete;

    /// Before the first scene load: reads and checks the replay (which sets the screen size), sets up
    /// the store for a replay, a bot run or --level. False when the run can't go on (the reason is
    /// logged as an error).
    bool Prepare(int& screenWidth, int& screenHeight);
    /// After the first scene load.
    void Started(Engine::World& world);
    /// Whether the run ends when the replay or the bot is done (rather than after a frame count).
    bool DecidesEnd() const;
    /// Whether a person's pointers and keys may reach the game (not during a replay or a bot run).
    bool TakesLiveInput() const;
    /// Before a frame: feeds the replay's or the bot's input and may set the frame's delta; false
    /// when the run is over.
    bool BeforeFrame(Engine::World& world, float& delta);
    void AfterFrame(Engine::World& world);
    /// The window gained or lost focus.
    void FocusChanged(bool focused);
    /// F5: writes the replay of the run so far (ending with the last ride) into the data folder.
    void SaveReplay();
    /// Writes --record, reports; returns the exit code of the run (non-zero when a correct bot ride
    /// did not complete or a replay did not ride as recorded).
    int Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Checks every level of the scene and rides each with the bot (the level validator), logging one line
/// per problem and a table; 0 when every level passes, 5 otherwise.
int RunValidation(Engine::World& world, const std::string& scene);

}  // namespace App
