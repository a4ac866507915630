#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// An axis-aligned box given by its centre and half size (extents), in the space of whoever holds it
/// (a mesh's local space, the world for a renderer).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    constexpr Bounds() = default;
    /// A box around `boxCenter` with the full edge lengths `size`.
    Bounds(const glm::vec3& boxCenter, const glm::vec3& size) : center(boxCenter), extents(size * 0.5f) {}

    /// Full edge lengths.
    glm::vec3 Size() const { return extents * 2.0f; }
    void SetSize(const glm::vec3& size) { extents = size * 0.5f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    /// Makes the box span exactly from `min` to `max`.
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    /// Grows the box to hold `point`.
    void Encapsulate(const glm::vec3& point);
    /// Grows the box to the union with `other`: per axis the smaller minimum and the larger maximum.
    void Encapsulate(const Bounds& other);
    /// True when the point lies inside or on the surface.
    bool Contains(const glm::vec3& point) const;
    /// True when the two boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The axis-aligned box around this box carried through `matrix` (an affine transform).
    Bounds Transformed(const glm::mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
