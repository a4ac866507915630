/*
 * Puts a collider into the physics world in one of two ways: PrepareBodyPart supplies a shape for
 * a body's compound, and BuildOwnObject makes a separate Bullet object for static colliders and
 * for triggers riding on a body. The setters report through Changed. m_builtScale and
 * m_chainVersion record the transform state last built or placed. A riding trigger needs
 * MeasureBodyOffset to have run before BuildOwnObject, since FollowBody places it from the stored
 * offset.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/log/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/World.h"

namespace Engine {

using namespace PhysicsMath;

Collider::~Collider() = default;

void Collider::Reflect(TypeBuilder<Collider>& t)
{
    t.Field("m_isTrigger", &Collider::m_isTrigger)
        .Field("m_friction", &Collider::m_friction)
        .Field("m_bounciness", &Collider::m_bounciness)
        .Field("m_center", &Collider::m_center);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    // Setting the same value again doesn't notify the world, unlike the other setters.
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    Changed();
}

void Collider::SetFriction(float friction)
{
    m_friction = friction;
    Changed();
}

void Collider::SetBounciness(float bounciness)
{
    m_bounciness = bounciness;
    Changed();
}

void Collider::SetCenter(const glm::vec3& center)
{
    m_center = center;
    Changed();
}

Rigidbody* Collider::AttachedBody() const { return m_physics ? m_physics->Resolve(m_attachedBody) : nullptr; }

// Searches from the transform on each call, while AttachedBody resolves the stored id, so the two
// can differ.
Rigidbody* Collider::AttachedRigidbody() const { return m_physics ? m_physics->FindBodyFor(GetTransform()) : nullptr; }

void Collider::Changed()
{
    // Without a physics world the new value is only stored, and the next build reads it.
    if (m_physics) m_physics->ColliderChanged(*this);
}

void Collider::OnEnable()
{
    if (World* world = GetWorld()) world->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (m_physics) m_physics->RemoveCollider(*this);
}

glm::vec3 Collider::ShapeCenterWorld() const
{
    const Transform& t = GetTransform();
    // The centre is scaled before it is turned: a centre of (0, 1, 0) at scale 2 sits two metres
    // along the object's own up.
    return t.Position() + t.Rotation() * (m_center * t.LossyScale());
}

void Collider::MeasureBodyOffset(const Rigidbody& body)
{
    const Transform& bt = body.GetTransform();
    const glm::quat inverse = glm::inverse(bt.Rotation());
    // Only the body's position and rotation are taken out, not its scale, so the offset stays in
    // world-sized metres.
    m_bodyOffsetPosition = inverse * (ShapeCenterWorld() - bt.Position());
    m_bodyOffsetRotation = glm::normalize(inverse * GetTransform().Rotation());
    m_chainVersion = VersionRelativeToBody();
}

ShapePart Collider::PrepareBodyPart(const Rigidbody& body, bool kinematicBody)
{
    MeasureBodyOffset(body);
    ShapePart part;
    part.offsetPosition = m_bodyOffsetPosition;
    part.offsetRotation = m_bodyOffsetRotation;
    part.staticOnly = IsStaticOnly();
    // Returns before any shape is created. PlanBodyShape repeats this test and lists the part as
    // refused.
    if (!CanCarry(part, kinematicBody)) {
        part.hasShape = false;
        return part;
    }
    // Mirrored scales build the same shape as positive ones. PlaceOwnObject compares absolute
    // values too, so m_builtScale must be stored this way.
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    m_shape = CreateShape(scale);
    m_builtScale = scale;
    part.hasShape = m_shape != nullptr;
    part.volume = part.hasShape ? std::max(Volume(scale), 0.0f) : 0.0f;
    return part;
}

void Collider::WarnStaticOnly(const Rigidbody& body)
{
    // Warns once per collider, so repeated rebuilds don't fill the log.
    if (m_warnedStaticOnly) return;
    m_warnedStaticOnly = true;
    Log::Warning(ContentText("MeshCollider on \"{}\" is a triangle mesh and can't move with the dynamic body of \"{}\"; "
                             "make it convex or the body kinematic",
                             GetGameObject().Name(), body.GetGameObject().Name()));
}

std::uint64_t Collider::VersionRelativeToBody() const
{
    const Rigidbody* body = AttachedBody();
    return body ? ChainVersion(GetTransform(), &body->GetGameObject()) : 0;
}

void Collider::BuildOwnObject(PhysicsWorld& physics)
{
    // The old object points at m_shape, so it has to leave the world before the shape is replaced.
    DestroyOwnObject(physics);
    m_builtScale = glm::abs(GetTransform().LossyScale());
    m_shape = CreateShape(m_builtScale);
    // A collider with nothing to collide with ends up without an object.
    if (!m_shape) return;

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(m_shape.get());
    object->setUserPointer(this);
    object->setUserIndex(BulletWorld::ColliderObjectTag);
    object->setFriction(m_friction);
    object->setRestitution(m_bounciness);
    int group = BulletWorld::StaticGroup;
    int mask = BulletWorld::StaticMask;
    Rigidbody* body = AttachedBody();
    if (body) {
        // A trigger riding on a body: moved every step, never asleep.
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->forceActivationState(DISABLE_DEACTIVATION);
        group = BulletWorld::BodyTriggerGroup;
        mask = BulletWorld::BodyTriggerMask;
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (m_isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = BulletWorld::StaticTriggerGroup;
            mask = BulletWorld::StaticTriggerMask;
        }
        object->setCollisionFlags(flags);
        // Bullet skips pairs in which both objects are inactive, so sleeping statics cost little,
        // while an awake body still hits them.
        object->forceActivationState(ISLAND_SLEEPING);
    }
    m_object = std::move(object);
    // The pose is set before the object is added, because Bullet computes its broadphase box from
    // the transform at that moment.
    if (body) {
        glm::vec3 position;
        glm::quat rotation;
        body->BodyPose(position, rotation);
        FollowBody(position, rotation);
    } else {
        m_object->setWorldTransform(ToBullet(ShapeCenterWorld(), GetTransform().Rotation()));
        m_chainVersion = ChainVersion(GetTransform());
    }
    physics.Bullet().addCollisionObject(m_object.get(), group, mask);
    // Counts by the object's flag and not by m_isTrigger, which may change before DestroyOwnObject
    // reads the same flag; that keeps additions and removals paired.
    if (m_object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) physics.m_triggers.TriggerObjectAdded();
}

void Collider::DestroyOwnObject(PhysicsWorld& physics)
{
    if (!m_object) return;
    // Bullet holds a plain pointer, so the object must be removed before it is freed.
    physics.Bullet().removeCollisionObject(m_object.get());
    if (m_object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) physics.m_triggers.TriggerObjectRemoved();
    m_object.reset();
}

void Collider::PlaceOwnObject(PhysicsWorld& physics)
{
    m_chainVersion = ChainVersion(GetTransform());
    // The scale is built into the shape, so a new scale needs a full rebuild; otherwise moving the
    // object is enough.
    if (glm::abs(GetTransform().LossyScale()) != m_builtScale) {
        BuildOwnObject(physics);
        return;
    }
    m_object->setWorldTransform(ToBullet(ShapeCenterWorld(), GetTransform().Rotation()));
    // Refreshes the broadphase box now, so queries before the next step find the object in its new
    // place.
    physics.Bullet().updateSingleAabb(m_object.get());
}

void Collider::FollowBody(const glm::vec3& bodyPosition, const glm::quat& bodyRotation)
{
    // Reverses MeasureBodyOffset: the stored offset is turned and moved by the body's pose.
    // Normalizing removes the rounding error of the product.
    m_object->setWorldTransform(
        ToBullet(bodyPosition + bodyRotation * m_bodyOffsetPosition, glm::normalize(bodyRotation * m_bodyOffsetRotation)));
}

}  // namespace Engine
