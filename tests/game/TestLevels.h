#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"

namespace Game::Testing {

/// The level templates that live with the tests (tests/game/content/prefabs/levels), as paths the scene
/// loader resolves from the game's content folder.
inline std::string TestLevelPrefab(const std::string& name) { return "../tests/game/content/prefabs/levels/" + name; }

/// The game scene of content/ with `levels` (test level names, in play order) as its GameManager's level
/// list, written as a scene file of its own in the temporary folder; returns the name that loads it (and
/// that every reload of it uses). The default list is the three test levels the flow and swipe suites
/// ride: the bike rig, the gyroscooter rig, the swipe level. The scene is loaded the way the game loads
/// its own, root by root, so objects kept across loads stay alone.
inline std::string UseTestLevels(const std::vector<std::string>& levels = {"TestLevel", "TestGyroLevel", "SwipeLevel"})
{
    namespace fs = std::filesystem;
    const fs::path content = Engine::Application::ContentPath();
    std::ifstream in(content / "scenes" / "Main.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json list = nlohmann::json::array();
    std::string key;
    for (const std::string& level : levels) {
        list.push_back({{"prefab", TestLevelPrefab(level)}});
        key += level + ",";
    }
    for (nlohmann::json& object : scene["objects"]) {
        // Placed prefabs have no component list of their own; reading one would add an empty one.
        if (!object.contains("components")) continue;
        for (nlohmann::json& component : object["components"])
            if (component["type"] == "GameManager") component["m_levels"] = list;
    }
    const fs::path folder = fs::temp_directory_path() / ("orvik-test-levels-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string stem = "Main-" + std::to_string(std::hash<std::string>{}(key));
    std::ofstream(folder / (stem + ".json"), std::ios::trunc) << scene.dump(1);
    return fs::relative(folder / stem, content / "scenes").string();
}

}  // namespace Game::Testing
