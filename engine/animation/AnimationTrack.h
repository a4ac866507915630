#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/VectorKey.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

class Transform;

/// The keyframes of one transform of the animated hierarchy. Content: {"path", "position": [keys],
/// "rotation": [keys]}. An empty list leaves that property alone.
struct AnimationTrack {
    /// The animated transform: "" for the animator's own object, else a child path ("Body/Arm").
    std::string path;
    /// Local positions over time.
    std::vector<VectorKey> position;
    /// Local Euler angles in degrees over time, interpolated angle by angle (so keys may turn past 360).
    std::vector<VectorKey> rotation;

    /// Sorts the keys by time (the order of equal times kept).
    void SortKeys();
    /// Applies the keys at `time` to `target`.
    void Apply(Transform& target, float time) const;
    /// The value at `time`: linear between the two keys around it, the first or last key outside them.
    /// `keys` must be sorted and not empty.
    static glm::vec3 Sample(const std::vector<VectorKey>& keys, float time);

    static void Reflect(TypeBuilder<AnimationTrack>& t)
    {
        t.Field("path", &AnimationTrack::path).Field("position", &AnimationTrack::position).Field("rotation", &AnimationTrack::rotation);
    }
};

}  // namespace Engine
