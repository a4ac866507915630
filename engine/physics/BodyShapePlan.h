#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// One collider's shape as a body's compound sees it.
struct ShapePart {
    /// Where the shape's centre sits in the frame of the body's object (unscaled), and how it is turned.
    glm::vec3 offsetPosition{0.0f};
    glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Cubic metres at the collider's world scale; a body shares its mass among its parts by volume.
    float volume = 0.0f;
    /// False for a collider with nothing to collide with (an empty mesh).
    bool hasShape = true;
    /// Triangle meshes: only a kinematic body can carry them.
    bool staticOnly = false;
};

/// How a body is made of its parts: no shape, one part used directly, or a compound with each part's
/// share of the mass.
struct BodyShapePlan {
    enum class Kind { Empty, Single, Compound };
    Kind kind = Kind::Empty;
    /// Indices of the parts the shape is made of, in their order.
    std::vector<std::size_t> used;
    /// Mass of each used part (same order), in kilograms; they add up to the body's mass.
    std::vector<float> masses;
    /// Indices of static-only parts left out because the body is dynamic.
    std::vector<std::size_t> refused;
};

/// Whether a body can carry a part: static-only shapes ride kinematic bodies only.
inline bool CanCarry(const ShapePart& part, bool kinematic) { return kinematic || !part.staticOnly; }

/// Plans a body's shape from its parts. A single part sitting on the object's pivot, unturned, is used
/// as it is when the centre of mass is automatic; otherwise the used parts form a compound and share
/// `mass` by volume (equally when no part has volume).
BodyShapePlan PlanBodyShape(const std::vector<ShapePart>& parts, float mass, bool kinematic, bool automaticCenterOfMass);

}  // namespace Engine
