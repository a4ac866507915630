#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// One keyframe of a position or rotation track: a value at a clip time. Content: {"time", "value"}.
struct VectorKey {
    /// Seconds from the start of the clip.
    float time = 0.0f;
    /// A local position in metres, or local Euler angles in degrees (Z, then X, then Y).
    glm::vec3 value{0.0f};

    static void Reflect(TypeBuilder<VectorKey>& t) { t.Field("time", &VectorKey::time).Field("value", &VectorKey::value); }
};

}  // namespace Engine
