#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BodyId.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btRigidBody;
class btTransform;

namespace Engine {

class Collider;
class PhysicsWorld;

/// A body moved by physics (dynamic) or by game code (kinematic). Its shape is the compound of the
/// enabled colliders on its object and its descendants (down to the next body). The body exists while
/// the component is enabled and its object active in a world (never for templates).
///
/// Dynamic bodies write their pose to the transform after every physics step; writing the transform
/// (or an ancestor's) moves the body there at the next step, keeping its velocity. Kinematic bodies
/// follow their transform every step and push dynamic bodies aside; they ignore forces and velocities.
/// Units: kilograms, metres, seconds, radians per second; directions and points in world space.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (at least 1e-7). Default 1.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Kinematic bodies are moved by their transform, not by forces.
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic);
    /// Whether the world's gravity pulls this body. Default true.
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag per second: each step the velocity is divided by (1 + 0.02 × drag). Default 0.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular drag per second, applied like Drag to the spin. Default 0.05.
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Cap on the spin in rad/s, enforced before and after every physics step. Default 7.
    float MaxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float maxAngularVelocity);
    /// World axes this body may not move along or turn about.
    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Centre of mass relative to the object's pivot, in the object's rotated (unscaled) frame.
    /// Computed from the colliders (by volume) unless set.
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(const glm::vec3& centerOfMass);
    /// Goes back to the centre of mass computed from the colliders.
    void ResetCenterOfMass();
    bool AutomaticCenterOfMass() const { return m_automaticCenterOfMass; }
    /// Centre of mass in world space.
    glm::vec3 WorldCenterOfMass() const;

    /// Velocity of the centre of mass in m/s. Setting it wakes the body (ignored for kinematic bodies).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Spin in rad/s about world axes. Setting it wakes the body; the cap applies at the next step.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    /// Velocity of a world point moving with the body.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    /// Pose of the body's object (its pivot, not the centre of mass).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Teleports body and transform at once; velocities are kept.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    /// Moves to a pose at the next step: kinematic bodies travel there (pushing what is in the way),
    /// dynamic ones jump there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    /// Adds a force through the centre of mass (see ForceMode); wakes the body. No effect on kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes (see ForceMode); wakes the body.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point, which also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

    /// A sleeping body has come to rest and is skipped by the simulation until something wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// Pose of the object after the step before the last one (equal to the current pose after a jump).
    glm::vec3 PreviousPosition() const { return m_previousPosition; }
    glm::quat PreviousRotation() const { return m_previousRotation; }
    /// Pose between the last two steps: 0 gives the previous pose, 1 the last one (for smooth rendering
    /// when frames are shorter than steps, as in slow motion).
    glm::vec3 InterpolatedPosition(float alpha) const;
    glm::quat InterpolatedRotation(float alpha) const;

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;
    friend class WheelCollider;
    friend class TriggerTracker;

    /// Creates the Bullet body at the object's pose; it joins the Bullet world at the next Build.
    void Create();
    /// Takes the body out of the Bullet world (its velocities stay readable).
    void LeaveWorld(PhysicsWorld& physics);
    /// Builds the shape from `colliders` (all attached, not triggers), mass and settings, and joins the world.
    void Build(PhysicsWorld& physics, const std::vector<Collider*>& colliders);
    /// Applies mass, drag, gravity, constraints and sleeping settings to the Bullet body.
    void ApplySettings();
    /// The collider of a compound child index, or the only collider. Transient.
    Collider* ColliderAt(int childIndex) const;
    /// Object pose from the Bullet body (undoing the centre-of-mass offset).
    void BodyPose(glm::vec3& position, glm::quat& rotation) const;
    /// Places the Bullet body so that the object stands at this pose.
    void PlaceBody(const glm::vec3& position, const glm::quat& rotation, bool jump);
    /// Before a step: follow transform writes and pending moves, cap the spin.
    void Pull();
    /// After a step: cap the spin, write the pose to the transform, remember poses.
    void Push();
    void CapSpin();
    void NotifyChanged();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_maxAngularVelocity = 7.0f;
    glm::vec3 m_centerOfMass{0.0f};
    bool m_automaticCenterOfMass = true;

    PhysicsWorld* m_physics = nullptr;
    /// This body's id in m_physics while it is registered there.
    BodyId m_id;
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCollisionShape> m_emptyShape;
    std::unique_ptr<btCollisionShape> m_compound;
    std::vector<Collider*> m_colliders;
    glm::vec3 m_comPosition{0.0f};
    glm::quat m_comRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_previousPosition{0.0f};
    glm::quat m_previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_currentPosition{0.0f};
    glm::quat m_currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_savedVelocity{0.0f};
    glm::vec3 m_savedAngularVelocity{0.0f};
    glm::vec3 m_movePosition{0.0f};
    glm::quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t m_chainVersion = 0;
    int m_depth = 0;
    int m_groundedWheels = 0;
    bool m_inWorld = false;
    bool m_needsBuild = false;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
};

}  // namespace Engine
