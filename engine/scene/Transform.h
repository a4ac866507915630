#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace Engine {

/// Position, rotation and scale of a scene object relative to its parent. Every object has exactly one,
/// created with it. World values are computed through the parent chain on each call.
/// Units: metres and degrees; Y up, +Z forward, +X right; Euler angles applied Z, then X, then Y.
class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& scale);
    /// Local Euler angles in degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// World position.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    /// World rotation.
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Sets world position and rotation together.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// World scale, approximated as the product of the local scales along the chain.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    /// Moves by `offset` in world space.
    void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
    /// Turns so that forward points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// The parent's transform, or nullptr at the root.
    Transform* Parent() const;
    /// Re-parents; with `worldPositionStays` the world placement is kept, otherwise the local one.
    /// A null parent moves the object to the root. Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Detaches to the root, keeping the world placement.
    void DetachFromParent() { SetParent(nullptr, true); }
    int ChildCount() const;
    Transform* GetChild(int index) const;
    /// The direct child with this name, or a path of names separated by '/'; nullptr when none.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;

    /// Converts Euler angles in degrees (Z, then X, then Y) to a rotation, and back (each angle in [0, 360)).
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

    /// Counts placement changes; systems compare it to notice that game code moved an object.
    std::uint64_t Version() const { return m_version; }

private:
    void Touch();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    std::uint64_t m_version = 0;
};

}  // namespace Engine
