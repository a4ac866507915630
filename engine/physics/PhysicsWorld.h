#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/BodyId.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/scene/WorldSystem.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace Engine {

class BulletWorld;
class Collider;
class Joint;
class Rigidbody;
class Transform;
class WheelCollider;

/// The physics of one world, on Bullet. Got (and created on first use) with `world.System<PhysicsWorld>()`;
/// the physics components register themselves when they become enabled in a world.
///
/// Each physics step of the frame loop (0.02 s of scaled time; none at time scale 0), after the
/// components' FixedUpdate:
///  1. pending bodies, compound shapes and joints are built; transforms that game code wrote since the
///     last step move their bodies (dynamic bodies jump there, kinematic bodies move there);
///  2. wheel colliders cast their suspension rays and push their bodies;
///  3. Bullet advances exactly one step of 0.02 s (no sub-steps, no wall clock);
///  4. spins are capped to each body's maximum angular velocity, and dynamic bodies write their pose
///     back to their transforms (parents before children), keeping the previous pose for interpolation;
///  5. trigger contacts are reported (see TriggerTracker).
/// The same scene stepped with the same inputs gives bit-identical poses; when the last body and
/// collider leave, the Bullet world is rebuilt fresh, so a reloaded scene replays exactly as well.
class PhysicsWorld final : public IWorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of gravity in m/s²; (0, -9.81, 0) by default.
    glm::vec3 Gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& gravity);

    /// Physics steps run by this world so far.
    std::uint64_t StepCount() const { return m_stepCount; }

    /// The closest collider hit by a ray within `maxDistance` metres (`direction` need not be unit length),
    /// against the bodies as they stood after the last step. Triggers are skipped unless `hitTriggers`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);

    /// The world matrix a renderer should draw `transform` with: the pose of the nearest body among the
    /// object and its ancestors interpolated between its last two physics steps by `alpha` (0 = the
    /// previous step, 1 = the last step; World::PhysicsInterpolation() gives the frame's value), with
    /// the object's own offset from that body. Objects without a body get their plain world matrix.
    glm::mat4 InterpolatedMatrix(const Transform& transform, float alpha) const;

    /// Builds pending bodies, shapes and joints now (the step does it anyway; queries call it).
    void Sync();

    /// The body an id names while that body is in this world; nullptr for a retired or empty id.
    Rigidbody* Resolve(BodyId id) const
    {
        return id && id.slot < m_slots.size() && m_slots[id.slot].generation == id.generation ? m_slots[id.slot].body : nullptr;
    }

    /// Registered enabled bodies, parents before children. Transient.
    const std::vector<Rigidbody*>& Bodies() const { return m_bodies; }

    /// The Bullet world, for tools and benchmarks. It is replaced when the last body leaves: don't keep it.
    btDiscreteDynamicsWorld& Bullet() const;

    void OnPhysicsStep(World& world, float stepSeconds) override;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class WheelCollider;
    friend class TriggerTracker;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    void BodyChanged(Rigidbody& body);

    Rigidbody* FindBodyFor(const Transform& transform) const;
    /// The id of the nearest body for `transform` (empty without one).
    BodyId FindBodyIdFor(const Transform& transform) const;
    /// Closest hit between two points, skipping `ignore` (and triggers unless `hitTriggers`).
    bool CastRay(const glm::vec3& from, const glm::vec3& to, const btCollisionObject* ignore, bool hitTriggers,
                 RaycastHit& hit) const;
    void UpdateWheels(float dt);
    void ResolveAttachments();
    void SortBodies();
    void DetectMovedColliders();
    void PullTransforms();
    void PushPoses();
    void RenewBulletWorldIfEmpty();
    bool BulletEmpty() const;

    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<BulletWorld> m_bullet;
    /// Whether anything may have entered the Bullet world since it was made (it is renewed only then).
    bool m_bulletTouched = false;
    /// The Bullet world emptied after use: the next Sync replaces it with a fresh one.
    bool m_renewPending = false;
    std::vector<Rigidbody*> m_bodies;
    // Id slots: a retired slot's generation moves on and the slot is reused by a later body.
    struct BodySlot {
        Rigidbody* body = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<BodySlot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Collider*> m_colliders;
    std::vector<Joint*> m_joints;
    std::vector<WheelCollider*> m_wheels;
    TriggerTracker m_triggers;
    std::uint64_t m_stepCount = 0;
    bool m_attachmentsDirty = false;
    bool m_buildPending = false;
    bool m_orderDirty = false;
};

}  // namespace Engine
