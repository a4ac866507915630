#pragma once

#include <cmath>
#include <cstdint>

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

/// Conversions between the engine's glm values and Bullet's, and pose helpers shared by the physics
/// components. Internal to engine/physics.
namespace Engine::PhysicsMath {

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

/// World position and rotation of a transform, without its scale.
inline btTransform WorldPose(const Transform& transform) { return ToBullet(transform.Position(), transform.Rotation()); }

/// Sum of the placement versions of `transform` and its ancestors up to (not including) `stopAt`.
/// Versions only grow, so the sum changes whenever any transform on the chain was written.
inline std::uint64_t ChainVersion(const Transform& transform, const GameObject* stopAt = nullptr)
{
    std::uint64_t sum = 0;
    for (const GameObject* o = &transform.GetGameObject(); o && o != stopAt; o = o->Parent()) sum += o->GetTransform().Version();
    return sum;
}

/// Radius and length of a round shape along local axis `direction` (0 = X, 1 = Y, 2 = Z) at a world
/// scale: the length takes the axis's scale, the radius the larger of the two others.
inline void RoundShapeSize(float radius, float height, int direction, const glm::vec3& scale, float& outRadius,
                           float& outHeight)
{
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const glm::vec3 s = glm::abs(scale);
    const float radial = glm::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    outRadius = glm::max(glm::abs(radius) * radial, 1e-4f);
    outHeight = glm::max(glm::abs(height) * s[axis], 1e-4f);
}

/// A unit vector at right angles to `axis` (which need not be unit length, but must not be zero).
inline glm::vec3 Perpendicular(const glm::vec3& axis)
{
    const glm::vec3 a = glm::normalize(axis);
    const glm::vec3 other = std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(a, other));
}

/// The rotation whose X axis is `xAxis` and whose Z axis is `zHint` made perpendicular to it
/// (any perpendicular when the two are parallel). Zero vectors fall back to +X and +Z.
inline glm::quat FrameFromAxes(const glm::vec3& xAxis, const glm::vec3& zHint)
{
    const glm::vec3 x = glm::length(xAxis) > 1e-6f ? glm::normalize(xAxis) : glm::vec3(1, 0, 0);
    glm::vec3 z = zHint - x * glm::dot(zHint, x);
    z = glm::length(z) > 1e-6f ? glm::normalize(z) : Perpendicular(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

/// Number of ancestors of an object.
inline int Depth(const GameObject& object)
{
    int depth = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

}  // namespace Engine::PhysicsMath
