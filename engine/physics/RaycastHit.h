#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class Rigidbody;

/// What a ray hit. The pointers are transient: valid only within the call that received the hit.
struct RaycastHit {
    /// World point where the ray met the surface.
    glm::vec3 point{0.0f};
    /// Surface normal at that point, in world space.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Metres from the ray's origin.
    float distance = 0.0f;
    /// The collider that was hit (nullptr only for geometry without a collider component).
    Collider* collider = nullptr;
    /// The body that collider moves with, or nullptr for static geometry.
    Rigidbody* rigidbody = nullptr;
};

}  // namespace Engine
