#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Engine::Bench {

/// What the synthetic level holds.
struct LevelSceneCounts {
    int meshes = 0;
    int screenElements = 0;
    int texts = 0;
};

/// Builds a scene the size of a level in `world`: a camera behind and above a rider on a track of
/// road segments with rails, ramps, lamp posts, pillars, trees, coins and barrels (about 300 lit
/// meshes, 8 materials), a sky, screen-space fog, and a canvas of 20 images and one text.
LevelSceneCounts BuildLevelScene(World& world);

}  // namespace Engine::Bench
