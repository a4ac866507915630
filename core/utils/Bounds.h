#pragma once

#include <glm/glm.hpp>

namespace Orvik::Core::Utils {

/// A world-space axis-aligned box by centre and size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, max - min}; }
};

}  // namespace Orvik::Core::Utils
