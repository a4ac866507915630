#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

/// A ray-cast wheel that carries and drives the nearest enabled Rigidbody among its object and its
/// ancestors. Every physics step, before the simulation, it casts a ray down the object's -Y axis from
/// its centre (the top of the suspension travel) over SuspensionDistance plus Radius. On contact it
/// pushes the body up with its spring and damper, and along the ground with its motor torque, its brake
/// and its sideways grip, within the friction limit of the load; the wheel then rolls with the ground.
/// The wheel faces the object's +Z axis turned by SteerAngle about its +Y axis. The object's scale is
/// not applied to the wheel's sizes. The wheel adds no collider of its own: it never reports triggers.
/// Units: metres, kilograms, newton-metres, degrees.
class WheelCollider final : public Component {
public:
    /// Torque on the wheel about its axle in N·m; positive drives forward (+Z of the wheel). Runtime only.
    float MotorTorque() const { return m_motorTorque; }
    void SetMotorTorque(float torque);
    /// Braking torque in N·m (not negative). Runtime only.
    float BrakeTorque() const { return m_brakeTorque; }
    void SetBrakeTorque(float torque);
    /// Steering angle in degrees about the wheel object's +Y axis; positive turns toward +X. Runtime only.
    float SteerAngle() const { return m_steerAngle; }
    void SetSteerAngle(float degrees);

    /// Wheel radius in metres. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    /// Mass of the wheel in kilograms (its spin inertia in the air). Default 20.
    float Mass() const { return m_mass; }
    void SetMass(float mass) { m_mass = mass; }
    /// Damping of the wheel's spin while in the air, per second. Default 0.25.
    float WheelDampingRate() const { return m_wheelDampingRate; }
    void SetWheelDampingRate(float rate) { m_wheelDampingRate = rate; }
    /// Suspension travel in metres. Default 0.3.
    float SuspensionDistance() const { return m_suspensionDistance; }
    void SetSuspensionDistance(float distance) { m_suspensionDistance = distance; }
    /// Height above the contact point, along the suspension, where the wheel's forces act. Default 0.
    float ForceAppPointDistance() const { return m_forceAppPointDistance; }
    void SetForceAppPointDistance(float distance) { m_forceAppPointDistance = distance; }
    /// Centre of the wheel at the top of its travel, in the object's local space.
    glm::vec3 Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) { m_center = center; }
    const JointSpring& SuspensionSpring() const { return m_suspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring) { m_suspensionSpring = spring; }
    /// Grip along and across the wheel: the largest force is this times the wheel's load. Default 1 each.
    float ForwardFriction() const { return m_forwardFriction; }
    void SetForwardFriction(float friction) { m_forwardFriction = friction; }
    float SidewaysFriction() const { return m_sidewaysFriction; }
    void SetSidewaysFriction(float friction) { m_sidewaysFriction = friction; }

    /// Whether the wheel touched the ground in the last step.
    bool IsGrounded() const { return m_grounded; }
    /// The ground contact of the last step; false in the air. The hit's pointers are transient.
    bool GetGroundHit(RaycastHit& hit) const;
    /// Spin of the wheel in revolutions per minute; positive rolls forward.
    float Rpm() const;
    /// The body this wheel carries, or nullptr. Transient.
    Rigidbody* AttachedRigidbody() const;
    /// Where to draw the wheel: its centre after the suspension, turned by steering and spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

    static void Reflect(TypeBuilder<WheelCollider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// Casts the suspension ray; counts grounded wheels on the body.
    void CastSuspension(PhysicsWorld& physics);
    /// Applies suspension and tyre forces to the body for a step of `dt` seconds; updates the spin.
    void ApplyForces(PhysicsWorld& physics, float dt);
    void WakeBody();

    float m_mass = 20.0f;
    float m_radius = 0.5f;
    float m_wheelDampingRate = 0.25f;
    float m_suspensionDistance = 0.3f;
    float m_forceAppPointDistance = 0.0f;
    glm::vec3 m_center{0.0f};
    JointSpring m_suspensionSpring;
    float m_forwardFriction = 1.0f;
    float m_sidewaysFriction = 1.0f;

    PhysicsWorld* m_physics = nullptr;
    BodyId m_body;
    /// The body the wheel pushes, while it is in the physics world.
    Rigidbody* Body() const;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;
    float m_steerAngle = 0.0f;
    float m_spin = 0.0f;
    float m_rotation = 0.0f;
    float m_suspensionLength = 0.0f;
    bool m_grounded = false;
    glm::vec3 m_hitPoint{0.0f};
    glm::vec3 m_hitNormal{0.0f, 1.0f, 0.0f};
    float m_hitDistance = 0.0f;
    Handle<Collider> m_hitCollider;
    Handle<Rigidbody> m_hitBody;
};

}  // namespace Engine
