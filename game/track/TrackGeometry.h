#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/track/TrackLayout.h"
#include "game/track/TrackMeshBuilder.h"

namespace Game {

/// A small deterministic generator for the roadside dressing: the same seed gives the same roadside on
/// every platform and build (unlike the standard distributions, whose results are not specified).
class TrackRandom {
public:
    explicit TrackRandom(std::uint32_t seed) : m_state(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xD1B54A32D192ED03ull)) {}
    /// A number from 0 (inclusive) to 1 (exclusive).
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    std::uint64_t m_state;
};

/// One roadside tree: where its foot stands (track-local), its turn about Y (degrees), its size and its
/// sway offset (1 to 1000).
struct TreePlacement {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    int swayOffset = 1;
};

/// Geometry of a laid-out track, in the track object's local space (road centred on X = 0, `width` wide).
namespace TrackGeometry {

/// Road surface, its sides down into the ground, kerbs, centre dashes and rails on raised parts (`visual`),
/// and the surfaces a wheel can touch (`collision`: the road's top and the faces where it ends).
void BuildRoad(const TrackLayout& layout, float width, TrackMeshBuilder& visual, TrackMeshBuilder& collision);
/// The finish gate over the road at `z` (the finish area's start), posts and a chequered banner.
void BuildFinishGate(const TrackLayout& layout, float width, TrackMeshBuilder& gate);
/// The ground around the track (grass, water under the gaps).
void BuildGround(const TrackLayout& layout, TrackMeshBuilder& ground);
/// Seeded roadside: lamp poles, cones, buildings into `dressing`, and the trees' places.
void BuildDressing(const TrackLayout& layout, float width, std::uint32_t seed, TrackMeshBuilder& dressing,
                   std::vector<TreePlacement>& trees);
/// The tree every roadside tree shares: a trunk that stays still and two crowns that sway (colour alpha).
void BuildTree(TrackMeshBuilder& tree);

}  // namespace TrackGeometry

}  // namespace Game
