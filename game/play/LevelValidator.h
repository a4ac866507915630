#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/play/Bot.h"

namespace Engine {
class World;
}

namespace Game::Play {

/// What the validator found on one level of the scene.
struct LevelReport {
    int level = 0;             ///< index of the level template
    std::string levelTemplate; ///< its prefab path
    std::string name;          ///< name of the placed level
    /// One line per problem: "<object>: <what is wrong>".
    std::vector<std::string> problems;
    std::optional<BotRide> correct;
    std::optional<BotRide> wrong;
};

/// Loads every level of a scene in `world` (each on a store in memory that picks it, without the
/// first-run tutorial) and checks what a player needs to win and to lose it, against the live objects
/// the level builds rather than one file layout:
///  - the tagged marker triggers "SecondPhase", "ThirdPhase", "FourthPhase" are there, in that order
///    along the track (+Z) ahead of the vehicle;
///  - a "DeadZone" trigger lies under the whole ride, from the vehicle to past the finish marker;
///  - the phase controller has a vehicle and the three cameras its phases switch to;
///  - there are arrows, an arrow track to show them, and their launches and travel fit the slow-motion
///    air time between the stunt and landing markers;
///  - a gyroscooter reaches its finish marker after its flip;
///  - every mesh, material and shader the level's renderers refer to is loaded, and the load logs no
///    error;
/// then rides it with the bot: a correct ride must complete, a wrong one must fail.
/// The world must have the game's systems (Game::AddGameSystems) and no renderer.
class LevelValidator {
public:
    LevelValidator(Engine::World& world, std::string scene);

    /// Checks every level; false with `error` when the scene's level list can't be read.
    bool Run(std::vector<LevelReport>& reports, std::string& error, bool ride = true);
    /// Checks one level (index into the templates).
    LevelReport Check(int level, const std::string& levelTemplate, bool ride = true);

    /// "Level 2 (TestGyroLevel): <problem>" for each problem of each report.
    static std::vector<std::string> ProblemLines(const std::vector<LevelReport>& reports);
    /// The summary table, one row per level (header row first).
    static std::vector<std::string> Table(const std::vector<LevelReport>& reports);

private:
    Engine::World& m_world;
    std::string m_scene;
};

}  // namespace Game::Play
