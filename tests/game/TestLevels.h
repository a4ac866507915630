#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/GameWorld.h"

namespace Game::Testing {

/// The level templates that live with the tests (tests/game/content/prefabs/levels), as paths the scene
/// loader resolves from the game's content folder.
inline std::string TestLevelPrefab(const std::string& name) { return "../tests/game/content/prefabs/levels/" + name; }

/// Registers "Main" as the game scene of content/ with `levels` (test level names, in play order) as its
/// GameManager's level list, for every load and reload of "Main" in `game`. The default list is the
/// three test levels the flow and swipe suites ride: the bike rig, the gyroscooter rig, the swipe level.
inline void UseTestLevels(GameWorld& game, const std::vector<std::string>& levels = {"TestLevel", "TestGyroLevel", "SwipeLevel"})
{
    std::ifstream in(std::string(ORVIK_SOURCE_DIR) + "/content/scenes/Main.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& level : levels) list.push_back({{"prefab", TestLevelPrefab(level)}});
    for (nlohmann::json& object : scene["objects"]) {
        // Placed prefabs have no component list of their own; reading one would add an empty one.
        if (!object.contains("components")) continue;
        for (nlohmann::json& component : object["components"])
            if (component["type"] == "GameManager") component["m_levels"] = list;
    }
    game.AddScene("Main", scene["objects"].dump());
}

}  // namespace Game::Testing
