/*
 * Keeps Bullet's world in step with the enabled physics components. Registration only records a
 * component and raises flags; Sync later turns what is flagged into Bullet bodies, shapes and
 * constraints, so many changes between two steps cost one build. A step looks for moved colliders,
 * builds, copies transforms into Bullet, applies wheel forces, simulates, writes poses back and
 * then updates triggers, and each stage relies on the one before. Colliders and wheels hold a
 * body's id rather than a pointer, so a body that leaves turns into "no body" for them without
 * being told.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

using namespace PhysicsMath;

namespace {

/// Closest ray hit that skips one object (the caster's own body) and, unless asked, triggers; also
/// keeps the compound child that was hit.
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore, bool hitTriggers)
        : ClosestRayResultCallback(from, to), ignore(ignore), hitTriggers(hitTriggers)
    {
    }
    // Bullet asks this for each object whose bounds the ray may cross, before any shape is tested,
    // so an object refused here can't hide one behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore) return false;
        return hitTriggers || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // For a convex child of a compound, Bullet puts the child's number in m_triangleIndex; a
        // plain convex shape brings no shape info and gives -1. Bullet reports a hit only when it
        // is nearer than the last one, so the index stored last belongs to the closest hit.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* ignore;
    bool hitTriggers;
    int childIndex = -1;
};

// Removes an item and keeps the order of the rest, which the parents-first order of m_bodies
// depends on. An absent item changes nothing.
template <class T>
void EraseOne(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Reads m_gravity while building m_bullet, so m_gravity must stay declared before m_bullet in the
// class: members are initialised in declaration order.
PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<BulletWorld>(m_gravity)) {}

PhysicsWorld::~PhysicsWorld()
{
    // Components normally leave before the world's systems go; whatever is left lets go of Bullet here.
    for (Joint* joint : m_joints) {
        // Joints go first, since their constraints refer to bodies. m_bullet is still alive
        // throughout this destructor body and is destroyed only after it.
        joint->Detach(*this);
        joint->m_physics = nullptr;
    }
    for (Collider* collider : m_colliders) {
        collider->DestroyOwnObject(*this);
        collider->m_physics = nullptr;
        collider->m_attachedBody = {};
    }
    for (Rigidbody* body : m_bodies) {
        body->LeaveWorld(*this);
        // With m_physics null, a later Rigidbody::OnDisable does nothing instead of calling a
        // world that is gone.
        body->m_physics = nullptr;
    }
    for (WheelCollider* wheel : m_wheels) {
        wheel->m_physics = nullptr;
        wheel->m_body = {};
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() const { return m_bullet->Dynamics(); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    // Stored before the loop below, because ApplySettings reads the value back through Gravity().
    // Bodies with m_useGravity off are given zero there and stay unaffected.
    m_gravity = gravity;
    Bullet().setGravity(ToBullet(gravity));
    // Bullet only updates the bodies that are awake; sleeping ones must feel the change too.
    for (Rigidbody* body : m_bodies) {
        body->ApplySettings();
        body->WakeUp();
    }
}

// ---- registration ---------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body)
{
    body.m_physics = this;
    std::uint32_t slot = 0;
    // Reuses a retired slot when there is one, so m_slots grows only to the largest number of
    // bodies registered at one time.
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    BodySlot& entry = m_slots[slot];
    entry.body = &body;
    // Adding and removing both advance the generation, which is what makes old ids fail in
    // Resolve. The first body in slot 0 gets {0, 1}; its removal moves the slot to 2, and the next
    // body there gets {0, 3}. On overflow the count skips 0, the value of a slot never used.
    if (++entry.generation == 0) entry.generation = 1;
    body.m_id = BodyId{slot, entry.generation};
    // Makes the Bullet body but doesn't put it in the Bullet world; Build does that in the next
    // Sync. Until then velocities can already be set on it.
    body.Create();
    body.m_needsBuild = true;
    m_bodies.push_back(&body);
    // The attachments are looked up again because colliders and wheels below this object may now
    // belong to the new body instead of to an ancestor's or to none.
    m_attachmentsDirty = m_buildPending = m_orderDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    // Kept for Create, which gives the velocities back when the component is enabled again. They
    // must be read before m_body is reset below.
    body.m_savedVelocity = ToGlm(body.m_body->getLinearVelocity());
    body.m_savedAngularVelocity = ToGlm(body.m_body->getAngularVelocity());
    // Finds the body's joints by m_id, so it must run before the id is retired.
    body.LeaveWorld(*this);
    // Triggers riding the body leave the Bullet world with it (they are rebuilt at the next build).
    for (Collider* collider : m_colliders) {
        if (collider->m_attachedBody != body.m_id) continue;
        collider->DestroyOwnObject(*this);
        collider->m_needsBuild = true;
    }
    for (Joint* joint : m_joints)
        if (joint->Involves(body)) joint->m_needsBuild = true;
    // Retiring the id detaches every part that refers to the body: colliders and wheels resolve it to
    // no body from now on, and the next build re-attaches them (see ResolveAttachments).
    BodySlot& entry = m_slots[body.m_id.slot];
    entry.body = nullptr;
    if (++entry.generation == 0) entry.generation = 1;
    m_freeSlots.push_back(body.m_id.slot);
    body.m_id = {};
    EraseOne(m_bodies, &body);
    // The Bullet body goes before the shapes it points to.
    body.m_body.reset();
    body.m_compound.reset();
    body.m_emptyShape.reset();
    body.m_colliders.clear();
    body.m_physics = nullptr;
    m_attachmentsDirty = m_buildPending = true;
    RenewBulletWorldIfEmpty();
}

// Leaves the attachments alone: a change to a body's settings doesn't alter which colliders belong
// to it.
void PhysicsWorld::BodyChanged(Rigidbody& body)
{
    body.m_needsBuild = true;
    m_buildPending = true;
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    collider.m_physics = this;
    collider.m_attachedBody = {};
    collider.m_needsBuild = true;
    m_colliders.push_back(&collider);
    m_attachmentsDirty = m_buildPending = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (Rigidbody* body = collider.AttachedBody()) {
        auto& parts = body->m_colliders;
        if (std::find(parts.begin(), parts.end(), &collider) != parts.end()) {
            // The body's shape holds this collider's shape: take the body out before the shape can go.
            body->LeaveWorld(*this);
            // The entry is blanked, not erased, so the others keep their compound child numbers:
            // removing B from {A, B, C} leaves {A, null, C}, and C is still child 2. The next
            // Build replaces the list; until then its readers must accept null.
            std::replace(parts.begin(), parts.end(), &collider, static_cast<Collider*>(nullptr));
        }
        body->m_needsBuild = true;
    }
    collider.DestroyOwnObject(*this);
    collider.m_attachedBody = {};
    collider.m_physics = nullptr;
    EraseOne(m_colliders, &collider);
    m_attachmentsDirty = m_buildPending = true;
    RenewBulletWorldIfEmpty();
}

// Raising m_attachmentsDirty is what reaches the owning body: ResolveAttachments doesn't skip a
// collider that needs a build, even when its body is the same, and marks that body too.
void PhysicsWorld::ColliderChanged(Collider& collider)
{
    collider.m_needsBuild = true;
    m_attachmentsDirty = m_buildPending = true;
}

void PhysicsWorld::AddJoint(Joint& joint)
{
    joint.m_physics = this;
    joint.m_framesMeasured = false;
    joint.m_needsBuild = true;
    m_joints.push_back(&joint);
    m_buildPending = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint)
{
    joint.Detach(*this);
    joint.m_needsBuild = false;
    joint.m_physics = nullptr;
    EraseOne(m_joints, &joint);
    RenewBulletWorldIfEmpty();
}

void PhysicsWorld::AddWheel(WheelCollider& wheel)
{
    wheel.m_physics = this;
    // The body is looked up by the next ResolveAttachments, which the flag below asks for.
    wheel.m_body = {};
    m_wheels.push_back(&wheel);
    m_attachmentsDirty = m_buildPending = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel)
{
    wheel.m_physics = nullptr;
    wheel.m_body = {};
    EraseOne(m_wheels, &wheel);
}

void PhysicsWorld::RenewBulletWorldIfEmpty()
{
    // A world that nothing entered since it was made is still fresh. The new one is made when something
    // next enters (Sync), not here: a world being torn down, or a scene being swapped, empties it part by
    // part, and only the last part would leave a world worth making.
    m_renewPending = m_bulletTouched && BulletEmpty();
}

// Asks Bullet and not the component lists, because a registered component that still waits for its
// build has nothing in the Bullet world.
bool PhysicsWorld::BulletEmpty() const
{
    const btDiscreteDynamicsWorld& dynamics = Bullet();
    return dynamics.getNumCollisionObjects() == 0 && dynamics.getNumConstraints() == 0;
}

// ---- building -------------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Transform& transform) const
{
    // Starts at the object itself and climbs, so the nearest body wins. A disabled body has no
    // m_physics and is passed over, which hands its colliders to the next body up the chain.
    for (const GameObject* o = &transform.GetGameObject(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->m_physics == this) return body;
    return nullptr;
}

BodyId PhysicsWorld::FindBodyIdFor(const Transform& transform) const
{
    const Rigidbody* body = FindBodyFor(transform);
    return body ? body->m_id : BodyId{};
}

void PhysicsWorld::ResolveAttachments()
{
    for (Collider* collider : m_colliders) {
        Rigidbody* body = FindBodyFor(collider->GetTransform());
        const BodyId id = body ? body->m_id : BodyId{};
        // A retired id differs from every live one: a collider whose body left is rebuilt here.
        if (id == collider->m_attachedBody && !collider->m_needsBuild) continue;
        // Both bodies change shape when a collider moves from one to the other: the old one loses
        // a part and the new one gains it. If the old body has left, Resolve gives nullptr and
        // only the new one is marked.
        if (Rigidbody* previous = Resolve(collider->m_attachedBody)) previous->m_needsBuild = true;
        if (body) body->m_needsBuild = true;
        collider->m_attachedBody = id;
        collider->m_needsBuild = true;
    }
    for (WheelCollider* wheel : m_wheels) wheel->m_body = FindBodyIdFor(wheel->GetTransform());
    m_attachmentsDirty = false;
}

void PhysicsWorld::SortBodies()
{
    // Depth counts ancestors, so parents come before children. The sort is stable: bodies of equal
    // depth keep their earlier order, which keeps repeated runs alike.
    std::stable_sort(m_bodies.begin(), m_bodies.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->m_depth < b->m_depth; });
    m_orderDirty = false;
}

void PhysicsWorld::Sync()
{
    // The flag is cleared whatever the outcome, and emptiness is tested again so that a world with
    // something in it is never replaced.
    if (std::exchange(m_renewPending, false) && BulletEmpty()) {
        // Free the old world before the new.
        m_bullet.reset();
        m_bullet = std::make_unique<BulletWorld>(m_gravity);
    }
    m_bulletTouched = true;
    if (!m_buildPending && !m_attachmentsDirty) return;
    if (m_attachmentsDirty) ResolveAttachments();

    // Every body to rebuild leaves first, so that no body in the Bullet world holds a shape being replaced.
    for (Rigidbody* body : m_bodies)
        if (body->m_needsBuild) body->LeaveWorld(*this);
    for (Collider* collider : m_colliders) {
        const Rigidbody* attached = Resolve(collider->m_attachedBody);
        // Covers static colliders and triggers, which have Bullet objects of their own, and also
        // unchanged colliders whose body is about to be rebuilt.
        if (collider->m_needsBuild || (attached && attached->m_needsBuild)) collider->DestroyOwnObject(*this);
    }

    std::vector<Collider*> parts;
    for (Rigidbody* body : m_bodies) {
        if (!body->m_needsBuild) continue;
        parts.clear();
        for (Collider* collider : m_colliders) {
            if (collider->m_attachedBody != body->m_id) continue;
            // A trigger never becomes part of the body's shape. It is left marked here so that the
            // collider loop below gives it an object of its own.
            if (collider->m_isTrigger) collider->m_needsBuild = true;
            else {
                parts.push_back(collider);
                collider->m_needsBuild = false;
            }
        }
        body->Build(*this, parts);
        // LeaveWorld detached the joints of this body, so each of them has to be built again even
        // if its own settings are unchanged.
        for (Joint* joint : m_joints)
            if (joint->Involves(*body)) joint->m_needsBuild = true;
        m_orderDirty = true;
    }

    for (Collider* collider : m_colliders) {
        if (!collider->m_needsBuild) continue;
        collider->m_needsBuild = false;
        if (Rigidbody* body = Resolve(collider->m_attachedBody)) {
            // A solid collider on a body lives in that body's shape and needs no object. What goes
            // on to BuildOwnObject is static geometry and triggers.
            if (!collider->m_isTrigger) continue;
            collider->MeasureBodyOffset(*body);
        }
        collider->BuildOwnObject(*this);
    }

    // Joints come last, once every body they may link has its new shape and centre of mass.
    for (Joint* joint : m_joints)
        if (joint->m_needsBuild) joint->Build(*this);
    if (m_orderDirty) SortBodies();
    m_buildPending = false;
}

// ---- stepping -------------------------------------------------------------------------------------------

void PhysicsWorld::DetectMovedColliders()
{
    for (Collider* collider : m_colliders) {
        // m_chainVersion holds a different sum in the two cases below: the whole chain up to the
        // root for a collider without a body, and VersionRelativeToBody for one that has a body. A
        // collider already marked is left to the build.
        if (collider->m_needsBuild) continue;
        if (!Resolve(collider->m_attachedBody)) {
            if (!collider->m_object || ChainVersion(collider->GetTransform()) == collider->m_chainVersion) continue;
            // Static geometry that moved: it may now sit under a body.
            if (FindBodyFor(collider->GetTransform())) {
                collider->m_needsBuild = true;
                m_attachmentsDirty = m_buildPending = true;
            } else {
                collider->PlaceOwnObject(*this);
            }
        } else if (collider->VersionRelativeToBody() != collider->m_chainVersion) {
            // Moved relative to its body (or re-parented): the body's shape changes.
            collider->m_needsBuild = true;
            m_attachmentsDirty = m_buildPending = true;
        }
    }
}

void PhysicsWorld::PullTransforms()
{
    for (Rigidbody* body : m_bodies) body->Pull();
    for (Collider* collider : m_colliders) {
        Rigidbody* body = Resolve(collider->m_attachedBody);
        // Only triggers on a body pass this test, as they alone have both an object and a body.
        // They follow the Bullet pose just pulled.
        if (!collider->m_object || !body || !body->m_inWorld) continue;
        glm::vec3 position;
        glm::quat rotation;
        body->BodyPose(position, rotation);
        collider->FollowBody(position, rotation);
    }
    // Pull may find that a body was re-parented. Sorting waits until here because the loop above
    // is walking m_bodies.
    if (m_orderDirty) SortBodies();
}

void PhysicsWorld::UpdateWheels(float dt)
{
    if (m_wheels.empty()) return;
    for (Rigidbody* body : m_bodies) body->m_groundedWheels = 0;
    // All rays are cast before the first force is applied, so ApplyForces works from a finished
    // cast of every wheel and not just of those earlier in the list.
    for (WheelCollider* wheel : m_wheels) wheel->CastSuspension(*this);
    for (WheelCollider* wheel : m_wheels) wheel->ApplyForces(*this, dt);
}

void PhysicsWorld::PushPoses()
{
    for (Rigidbody* body : m_bodies) body->Push();
    // After every write-back, so that a child body does not mistake its parent's new pose for a jump.
    for (Rigidbody* body : m_bodies)
        if (body->m_inWorld && !body->m_isKinematic) body->m_chainVersion = ChainVersion(body->GetTransform());
}

void PhysicsWorld::OnPhysicsStep(World& world, float stepSeconds)
{
    // Must run before Sync, which builds only what has been flagged by then.
    DetectMovedColliders();
    Sync();
    PullTransforms();
    UpdateWheels(stepSeconds);
    // With 0 as the sub-step limit Bullet runs one step of exactly the given length. A positive
    // limit would make it collect time and run no step, one or several.
    Bullet().stepSimulation(stepSeconds, 0, stepSeconds);
    ++m_stepCount;
    PushPoses();
    // Comes after PushPoses, so the transforms already hold the poses of this step when triggers
    // are processed.
    m_triggers.Update(m_bullet->Dispatcher());
}

// ---- queries --------------------------------------------------------------------------------------------

bool PhysicsWorld::CastRay(const glm::vec3& from, const glm::vec3& to, const btCollisionObject* ignore, bool hitTriggers,
                           RaycastHit& hit) const
{
    const btVector3 a = ToBullet(from), b = ToBullet(to);
    FilteredRayCallback callback(a, b, ignore, hitTriggers);
    Bullet().rayTest(a, b, callback);
    if (!callback.hasHit()) return false;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction is measured along the whole segment: 0.25 of a 20 m ray is 5 m. On a miss `hit`
    // is left as the caller passed it.
    hit.distance = glm::length(to - from) * callback.m_closestHitFraction;
    hit.collider = nullptr;
    hit.rigidbody = nullptr;
    const btCollisionObject* object = callback.m_collisionObject;
    // The user index tells which component type the untyped user pointer holds, so it has to be
    // tested before the cast. An object with neither tag leaves both pointers null.
    if (object->getUserIndex() == BulletWorld::BodyObjectTag) {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        hit.rigidbody = body;
        hit.collider = body->ColliderAt(callback.childIndex);
    } else if (object->getUserIndex() == BulletWorld::ColliderObjectTag) {
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        hit.collider = collider;
        hit.rigidbody = Resolve(collider->m_attachedBody);
    }
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers)
{
    const float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return false;
    // Makes components added or changed since the last step visible to the ray. It doesn't look
    // for moved transforms; that waits for the step.
    Sync();
    // Dividing by the length makes maxDistance true metres: direction (0, 0, 4) with a distance of
    // 10 ends 10 m from the origin, not 40.
    return CastRay(origin, origin + direction / length * maxDistance, nullptr, hitTriggers, hit);
}

glm::mat4 PhysicsWorld::InterpolatedMatrix(const Transform& transform, float alpha) const
{
    const Rigidbody* body = FindBodyFor(transform);
    if (!body || !body->m_inWorld) return transform.LocalToWorldMatrix();
    const Transform& bt = body->GetTransform();
    const glm::mat4 current = glm::translate(glm::mat4(1.0f), bt.Position()) * glm::mat4_cast(bt.Rotation());
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), body->InterpolatedPosition(alpha)) *
                            glm::mat4_cast(body->InterpolatedRotation(alpha));
    // The first two factors carry the body's present pose to its drawn pose, and the object goes
    // along. With the body at x = 2 but drawn at x = 1.5, a child at x = 3 is drawn at x = 2.5.
    return drawn * glm::inverse(current) * transform.LocalToWorldMatrix();
}

}  // namespace Engine
