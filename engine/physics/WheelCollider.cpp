/*
 * Turns one ray per wheel into ground contact, then puts spring, drive, brake and grip forces on
 * the body that carries the wheel. CastSuspension has to run before ApplyForces in a step, because
 * the contact, the suspension length and the body's count of grounded wheels come from it. That
 * count divides the brake and grip work, so all wheels of a body should have cast before the first
 * of them applies forces. The motor and steering setters also wake the body.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace Engine {

using namespace PhysicsMath;

namespace {

/// Component of `v` in the plane of unit normal `n`, made unit length (zero when `v` is along `n`).
glm::vec3 AlongPlane(const glm::vec3& v, const glm::vec3& n)
{
    const glm::vec3 p = v - n * glm::dot(v, n);
    const float length = glm::length(p);
    // The threshold avoids dividing by a length near zero; ApplyForces tests for the zero vector
    // before it divides by an effective mass.
    return length > 1e-6f ? p / length : glm::vec3(0.0f);
}

// Keeps the accumulated angle small so that float precision holds over a long drive. The sign
// stays: -7 rad becomes about -0.72.
float WrapAngle(float radians) { return std::fmod(radians, glm::two_pi<float>()); }

}  // namespace

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t)
{
    // Only the tuning values are registered; torques, steering and contact state are left out.
    t.Field("m_mass", &WheelCollider::m_mass)
        .Field("m_radius", &WheelCollider::m_radius)
        .Field("m_wheelDampingRate", &WheelCollider::m_wheelDampingRate)
        .Field("m_suspensionDistance", &WheelCollider::m_suspensionDistance)
        .Field("m_forceAppPointDistance", &WheelCollider::m_forceAppPointDistance)
        .Field("m_center", &WheelCollider::m_center)
        .Field("m_suspensionSpring", &WheelCollider::m_suspensionSpring)
        .Field("m_forwardFriction", &WheelCollider::m_forwardFriction)
        .Field("m_sidewaysFriction", &WheelCollider::m_sidewaysFriction);
}

void WheelCollider::OnEnable()
{
    if (World* world = GetWorld()) world->System<PhysicsWorld>().AddWheel(*this);
}

void WheelCollider::OnDisable()
{
    if (m_physics) m_physics->RemoveWheel(*this);
    // Without this, IsGrounded and GetGroundHit would go on reporting the last contact of a
    // disabled wheel.
    m_grounded = false;
}

void WheelCollider::SetMotorTorque(float torque)
{
    if (torque != m_motorTorque && torque != 0.0f) WakeBody();
    m_motorTorque = torque;
}

void WheelCollider::SetBrakeTorque(float torque) { m_brakeTorque = std::max(torque, 0.0f); }

void WheelCollider::SetSteerAngle(float degrees)
{
    if (degrees != m_steerAngle) WakeBody();
    m_steerAngle = degrees;
}

void WheelCollider::WakeBody()
{
    if (Rigidbody* body = AttachedRigidbody()) body->WakeUp();
}

// Searches from the transform on each call, while Body() resolves the stored id that the physics
// step uses.
Rigidbody* WheelCollider::AttachedRigidbody() const { return m_physics ? m_physics->FindBodyFor(GetTransform()) : nullptr; }

float WheelCollider::Rpm() const { return m_spin * 60.0f / glm::two_pi<float>(); }

bool WheelCollider::GetGroundHit(RaycastHit& hit) const
{
    if (!m_grounded) return false;
    hit.point = m_hitPoint;
    hit.normal = m_hitNormal;
    hit.distance = m_hitDistance;
    hit.collider = m_hitCollider.Get();
    hit.rigidbody = m_hitBody.Get();
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const
{
    const Transform& t = GetTransform();
    const glm::quat turn = t.Rotation();
    position = t.TransformPoint(m_center) - turn * glm::vec3(0, 1, 0) * m_suspensionLength;
    // Applied right to left: spin about the axle, then steering, then the object's rotation. In
    // another order the axle would not turn with the steering.
    rotation = glm::normalize(turn * glm::angleAxis(glm::radians(m_steerAngle), glm::vec3(0, 1, 0)) *
                              glm::angleAxis(m_rotation, glm::vec3(1, 0, 0)));
}

Rigidbody* WheelCollider::Body() const { return m_physics ? m_physics->Resolve(m_body) : nullptr; }

void WheelCollider::CastSuspension(PhysicsWorld& physics)
{
    m_grounded = false;
    m_hitCollider = nullptr;
    m_hitBody = nullptr;
    const Transform& t = GetTransform();
    const glm::vec3 up = t.Rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 top = t.TransformPoint(m_center);
    const float travel = std::max(m_suspensionDistance, 0.0f);
    const float radius = std::max(m_radius, 1e-3f);
    Rigidbody* body = Body();
    const btCollisionObject* own = body && body->m_inWorld ? body->m_body.get() : nullptr;
    RaycastHit hit;
    // The ray covers the full travel plus the radius, 0.3 + 0.5 = 0.8 m by default, so it reaches
    // the tread of a fully extended wheel.
    if (!physics.CastRay(top, top - up * (travel + radius), own, false, hit)) {
        // In the air the wheel hangs where its spring rests.
        m_suspensionLength = travel * (1.0f - std::clamp(m_suspensionSpring.targetPosition, 0.0f, 1.0f));
        return;
    }
    m_grounded = true;
    m_hitPoint = hit.point;
    m_hitNormal = hit.normal;
    m_hitDistance = hit.distance;
    m_hitCollider = hit.collider;
    m_hitBody = hit.rigidbody;
    // With travel 0.3 and radius 0.5, a hit at 0.6 m leaves a length of 0.1; a hit at 0.4 m clamps
    // to 0, fully compressed.
    m_suspensionLength = std::clamp(hit.distance - radius, 0.0f, travel);
    if (body) ++body->m_groundedWheels;
}

void WheelCollider::ApplyForces(PhysicsWorld& physics, float dt)
{
    const float radius = std::max(m_radius, 1e-3f);
    Rigidbody* body = Body();
    // With no ground or no dynamic body to push, the wheel only spins freely under motor, brake
    // and damping.
    if (!m_grounded || !body || body->m_isKinematic || !body->m_inWorld) {
        // Inertia of a solid disc: 20 kg at 0.5 m gives 2.5. The floor keeps a massless wheel from
        // dividing by zero.
        const float inertia = std::max(0.5f * m_mass * radius * radius, 1e-4f);
        float spin = m_spin + m_motorTorque / inertia * dt;
        const float brake = m_brakeTorque / inertia * dt;
        // The brake stops at zero instead of reversing the spin: 3 rad/s with a brake step of 5
        // becomes 0.
        spin = spin > 0.0f ? std::max(0.0f, spin - brake) : std::min(0.0f, spin + brake);
        // Dividing, rather than subtracting a share, cannot flip the sign however long the step
        // is.
        m_spin = spin / (1.0f + dt * std::max(m_wheelDampingRate, 0.0f));
        m_rotation = WrapAngle(m_rotation + m_spin * dt);
        return;
    }

    btRigidBody& chassis = *body->m_body;
    const Transform& t = GetTransform();
    const glm::quat turn = t.Rotation();
    const glm::vec3 up = turn * glm::vec3(0, 1, 0);
    const glm::vec3 com = ToGlm(chassis.getCenterOfMassPosition());
    glm::vec3 velocity = ToGlm(chassis.getVelocityInLocalPoint(ToBullet(m_hitPoint - com)));
    btRigidBody* ground = nullptr;
    if (Rigidbody* g = m_hitBody.Get(); g && g->m_inWorld) {
        // Slip is measured against the ground, so brake and grip hold the wheel to a moving
        // platform. Kinematic ground counts here too but receives no reaction force.
        velocity -= ToGlm(g->m_body->getVelocityInLocalPoint(ToBullet(m_hitPoint) - g->m_body->getCenterOfMassPosition()));
        if (!g->m_isKinematic) ground = g->m_body.get();
    }

    // Suspension: a spring about its rest point plus a damper; it only ever pushes.
    const float travel = std::max(m_suspensionDistance, 0.0f);
    // Travel 0.3 and length 0.1 give compression 0.2; a target of 0.5 rests at 0.15, so the spring
    // pushes for the remaining 0.05.
    const float compression = travel - m_suspensionLength;
    const float rest = std::clamp(m_suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
    const float load = std::max(0.0f, m_suspensionSpring.spring * (compression - rest) -
                                          m_suspensionSpring.damper * glm::dot(velocity, up));

    // Tyre: drive and brake along the wheel, grip across it, both within the friction ellipse of the load.
    const glm::vec3 heading = glm::angleAxis(glm::radians(m_steerAngle), up) * (turn * glm::vec3(0, 0, 1));
    const glm::vec3 forward = AlongPlane(heading, m_hitNormal);
    const glm::vec3 right = AlongPlane(glm::cross(up, heading), m_hitNormal);
    // Each grounded wheel cancels an equal share of the slip; four wheels each cancelling all of
    // it would overshoot.
    const float sharing = static_cast<float>(std::max(1, body->m_groundedWheels));
    const glm::vec3 gravity = body->m_useGravity ? physics.Gravity() : glm::vec3(0.0f);
    // Includes the speed gravity adds during this step, so a braked car on a slope is held before
    // it starts to slide.
    const glm::vec3 predicted = velocity + gravity * dt;
    float fx = m_motorTorque / radius;
    float fy = 0.0f;
    if (glm::dot(forward, forward) > 0.0f && m_brakeTorque > 0.0f) {
        const float limit = m_brakeTorque / radius;
        // Bullet's denominator is the inverse effective mass at the contact along this direction,
        // rotation included.
        const float mass = 1.0f / chassis.computeImpulseDenominator(ToBullet(m_hitPoint), ToBullet(forward));
        // The force that would stop the rolling within this step, capped by the brake torque, so a
        // strong brake does not throw the car backwards.
        fx += std::clamp(-glm::dot(predicted, forward) * mass / (dt * sharing), -limit, limit);
    }
    if (glm::dot(right, right) > 0.0f) {
        const float mass = 1.0f / chassis.computeImpulseDenominator(ToBullet(m_hitPoint), ToBullet(right));
        fy = -glm::dot(predicted, right) * mass / (dt * sharing);
    }
    const float maxX = std::max(m_forwardFriction, 0.0f) * load;
    const float maxY = std::max(m_sidewaysFriction, 0.0f) * load;
    // The usage sum skips a direction without grip, so its force must be cleared here or it would
    // pass unscaled.
    if (maxX <= 0.0f) fx = 0.0f;
    if (maxY <= 0.0f) fy = 0.0f;
    const float usage = (maxX > 0.0f ? (fx / maxX) * (fx / maxX) : 0.0f) + (maxY > 0.0f ? (fy / maxY) * (fy / maxY) : 0.0f);
    if (usage > 1.0f) {
        // Shrinks both forces together, keeping their direction. With both limits at 250, fx 300
        // and fy 400 give usage 4 and scale 0.5, hence 150 and 200.
        const float scale = 1.0f / std::sqrt(usage);
        fx *= scale;
        fy *= scale;
    }

    const glm::vec3 force = up * load + forward * fx + right * fy;
    const glm::vec3 at = m_hitPoint + up * m_forceAppPointDistance;
    chassis.applyForce(ToBullet(force), ToBullet(at - com));
    if (m_motorTorque != 0.0f && !chassis.isActive()) chassis.activate(true);
    // A sleeping chassis neither pushes nor wakes the ground, so a parked car and what it stands
    // on can both stay asleep.
    if (ground && chassis.isActive()) {
        ground->applyForce(ToBullet(-force), ToBullet(at) - ground->getCenterOfMassPosition());
        if (load > 0.0f) ground->activate(true);
    }

    // On the ground the wheel rolls with it.
    m_spin = glm::dot(velocity, forward) / radius;
    m_rotation = WrapAngle(m_rotation + m_spin * dt);
}

}  // namespace Engine
