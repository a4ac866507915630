/*
 * Couples a component's transform and settings to one Bullet body. Create makes that body when the
 * component is registered, Build gives it shape, mass and a place in the world, and LeaveWorld
 * takes it out again. Bullet's frame sits at the centre of mass and along the inertia axes, so
 * poses pass through PlaceBody and BodyPose, which add and remove the offset in m_comPosition and
 * m_comRotation. Around each step Pull carries transform writes into Bullet and Push carries
 * results back; m_chainVersion tells game code's writes from the body's own. Settings that alter
 * shape or mass wait for a build, while others apply at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/log/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

using namespace PhysicsMath;

namespace {

// Floor for the mass handed to Bullet, which takes a mass of 0 to mean a body that can't move.
constexpr float MinimumMass = 1e-7f;
// Below these speeds (m/s, rad/s) for two seconds a body falls asleep.
constexpr float LinearSleepSpeed = 0.1f;
constexpr float AngularSleepSpeed = 0.1f;

/// Bullet damps by v *= (1 - d)^dt; drag here divides the velocity by (1 + dt * drag) each step.
float ToBulletDamping(float drag)
{
    // Solves (1 - d)^dt = 1 / (1 + dt * drag) for d. With drag 1 and dt 0.02 a step keeps 1 / 1.02
    // = 0.9804 of the speed; that to the power 50 is about 0.372, so d is about 0.628. Zero or
    // negative drag means no damping.
    if (drag <= 0.0f) return 0.0f;
    const float dt = Time::FixedDeltaTime;
    const float perStep = 1.0f / (1.0f + dt * drag);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Turns "frozen" flags into Bullet's axis factors: true gives 0, which blocks motion on that axis,
// and false gives 1.
btVector3 Mask(bool x, bool y, bool z) { return btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f); }

}  // namespace

Rigidbody::Rigidbody() = default;
// Defined here, where Bullet's types are complete, as the unique_ptr members need in order to
// delete what they own.
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t)
{
    // Lists settings only. Ids, saved velocities and the Bullet objects are run-time state that
    // Create and Build make afresh.
    t.Field("m_mass", &Rigidbody::m_mass)
        .Field("m_drag", &Rigidbody::m_drag)
        .Field("m_angularDrag", &Rigidbody::m_angularDrag)
        .Field("m_useGravity", &Rigidbody::m_useGravity)
        .Field("m_isKinematic", &Rigidbody::m_isKinematic)
        .Field("m_constraints", &Rigidbody::m_constraints)
        .Field("m_maxAngularVelocity", &Rigidbody::m_maxAngularVelocity)
        .Field("m_centerOfMass", &Rigidbody::m_centerOfMass)
        .Field("m_automaticCenterOfMass", &Rigidbody::m_automaticCenterOfMass);
}

// ---- lifecycle ------------------------------------------------------------------------------------------

void Rigidbody::OnEnable()
{
    // Without a world the component stays unregistered and m_body is null, a state the other
    // methods have to cope with.
    if (World* world = GetWorld()) world->System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (m_physics) m_physics->RemoveBody(*this);
}

void Rigidbody::Create()
{
    // Stands in until Build picks the real shape, and serves again whenever a build finds no
    // usable collider.
    m_emptyShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(m_mass, MinimumMass), nullptr, m_emptyShape.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserPointer(this);
    m_body->setUserIndex(BulletWorld::BodyObjectTag);
    // No shape is known yet, so Bullet's frame and the object's coincide. This must be set before
    // PlaceBody, which applies the offset.
    m_comPosition = glm::vec3(0.0f);
    m_comRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform& t = GetTransform();
    PlaceBody(t.Position(), t.Rotation(), true);
    // Restores what RemoveBody saved, or what was set while there was no Bullet body.
    m_body->setLinearVelocity(ToBullet(m_savedVelocity));
    m_body->setAngularVelocity(ToBullet(m_savedAngularVelocity));
}

void Rigidbody::LeaveWorld(PhysicsWorld& physics)
{
    // Joints are detached even when the body is already out of the world, as no constraint may
    // keep pointing at it. The test of m_id stops an empty id from matching a joint's empty one.
    for (Joint* joint : physics.m_joints)
        if (m_id && (joint->m_builtOwn == m_id || joint->m_builtConnected == m_id)) joint->Detach(physics);
    // Makes repeated calls harmless: Sync takes the body out first and Build calls this again.
    if (!m_inWorld) return;
    physics.Bullet().removeRigidBody(m_body.get());
    m_inWorld = false;
}

void Rigidbody::Build(PhysicsWorld& physics, const std::vector<Collider*>& colliders)
{
    LeaveWorld(physics);
    const Transform& t = GetTransform();
    const glm::vec3 objectPosition = t.Position();
    const glm::quat objectRotation = t.Rotation();
    const float mass = std::max(m_mass, MinimumMass);

    std::vector<ShapePart> parts;
    parts.reserve(colliders.size());
    for (Collider* c : colliders) parts.push_back(c->PrepareBodyPart(*this, m_isKinematic));
    // The plan names colliders by their index in `colliders`: `refused` are left out with a
    // warning, and `used` make up the shape.
    const BodyShapePlan plan = PlanBodyShape(parts, mass, m_isKinematic, m_automaticCenterOfMass);
    for (std::size_t i : plan.refused) colliders[i]->WarnStaticOnly(*this);
    m_colliders.clear();
    // Keeps the order of plan.used, which is also the order of the compound's children below.
    // ColliderAt relies on the two matching.
    for (std::size_t i : plan.used) m_colliders.push_back(colliders[i]);

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    btTransform principal = btTransform::getIdentity();
    m_compound.reset();
    switch (plan.kind) {
    case BodyShapePlan::Kind::Empty:
        // A solid ball has 2/5 * m * r² about each axis; r = 0.5 gives 0.1 * m, so a 10 kg body
        // gets 1.
        shape = m_emptyShape.get();
        // Without colliders the body turns like a ball of half a metre radius.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        if (!m_automaticCenterOfMass) principal.setOrigin(ToBullet(m_centerOfMass));
        break;
    case BodyShapePlan::Kind::Single:
        // The collider's shape is used directly and `principal` stays the identity, so Bullet's
        // frame is the object's own.
        shape = m_colliders[0]->BuiltShape();
        if (!m_isKinematic) shape->calculateLocalInertia(mass, inertia);
        break;
    case BodyShapePlan::Kind::Compound: {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(m_colliders.size()));
        std::vector<btTransform> locals;
        for (std::size_t k = 0; k < plan.used.size(); ++k) {
            const ShapePart& part = parts[plan.used[k]];
            locals.push_back(ToBullet(part.offsetPosition, part.offsetRotation));
            compound->addChildShape(locals.back(), m_colliders[k]->BuiltShape());
        }
        std::vector<btScalar> masses(plan.masses.begin(), plan.masses.end());
        // Kinematic bodies never turn under forces: they keep the object's own frame.
        if (!m_isKinematic) compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // A centre set by hand replaces only the origin; the axes and the inertia computed above
        // stay.
        if (!m_automaticCenterOfMass) principal.setOrigin(ToBullet(m_centerOfMass));
        // Re-expresses the children relative to the centre of mass, where Bullet expects a body's
        // origin. With the centre at (0, 0.5, 0) and no turn, a child at (0, 2, 0) moves to (0,
        // 1.5, 0).
        const btTransform toPrincipal = principal.inverse();
        for (std::size_t k = 0; k < locals.size(); ++k)
            compound->updateChildTransform(static_cast<int>(k), toPrincipal * locals[k], false);
        // The updates above were told not to refresh the bounds, so this does it once for all
        // children.
        compound->recalculateLocalAabb();
        shape = compound.get();
        m_compound = std::move(compound);
        break;
    }
    }
    // From here on BodyPose and PlaceBody use the new offset, so it has to be stored before
    // PlaceBody runs below.
    m_comPosition = ToGlm(principal.getOrigin());
    m_comRotation = glm::normalize(ToGlm(principal.getRotation()));

    m_body->setCollisionShape(shape);
    // A mass of 0 makes Bullet flag the body as static. ApplySettings then clears that flag and
    // sets the kinematic one, so it must come after this.
    if (m_isKinematic) m_body->setMassProps(0.0f, btVector3(0, 0, 0));
    else m_body->setMassProps(mass, inertia);
    ApplySettings();
    PlaceBody(objectPosition, objectRotation, true);
    if (m_isKinematic) {
        physics.Bullet().addRigidBody(m_body.get(), BulletWorld::KinematicGroup, BulletWorld::KinematicMask);
    } else {
        physics.Bullet().addRigidBody(m_body.get(), BulletWorld::DynamicGroup, BulletWorld::DynamicMask);
        // addRigidBody gives every body the world's gravity.
        if (!m_useGravity) m_body->setGravity(btVector3(0, 0, 0));
    }
    m_inWorld = true;
    m_needsBuild = false;
    // The starting point for Pull: only writes made after this build count as moves.
    m_chainVersion = ChainVersion(t);
    m_depth = Depth(GetGameObject());
    // Both poses start equal, so the first drawn frames don't slide in from an older place.
    m_previousPosition = m_currentPosition = objectPosition;
    m_previousRotation = m_currentRotation = objectRotation;
}

void Rigidbody::ApplySettings()
{
    if (!m_body) return;
    m_body->setDamping(ToBulletDamping(m_drag), ToBulletDamping(m_angularDrag));
    int collisionFlags = m_body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (m_isKinematic) {
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Keeps a kinematic body from falling asleep. The branch below lifts this when the body
        // turns dynamic, and needs forceActivationState because setActivationState won't leave
        // DISABLE_DEACTIVATION.
        m_body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (m_body->getActivationState() == DISABLE_DEACTIVATION) {
        m_body->forceActivationState(ACTIVE_TAG);
    }
    m_body->setCollisionFlags(collisionFlags);
    int flags = m_body->getFlags();
    if (m_useGravity) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        if (m_physics) m_body->setGravity(ToBullet(m_physics->Gravity()));
    } else {
        // The flag keeps Bullet from giving the body the world's gravity when that changes; the
        // force already stored must be zeroed as well.
        flags |= BT_DISABLE_WORLD_GRAVITY;
        m_body->setGravity(btVector3(0, 0, 0));
    }
    m_body->setFlags(flags);
    using C = RigidbodyConstraints;
    const C c = m_constraints;
    m_body->setLinearFactor(Mask(HasConstraint(c, C::FreezePositionX), HasConstraint(c, C::FreezePositionY), HasConstraint(c, C::FreezePositionZ)));
    m_body->setAngularFactor(Mask(HasConstraint(c, C::FreezeRotationX), HasConstraint(c, C::FreezeRotationY), HasConstraint(c, C::FreezeRotationZ)));
    m_body->setSleepingThresholds(LinearSleepSpeed, AngularSleepSpeed);
    // A Bullet body has one friction and one bounciness, so the first collider in use decides for
    // all. It can be null after RemoveCollider has blanked its entry, and then the defaults apply.
    const Collider* first = m_colliders.empty() ? nullptr : m_colliders.front();
    m_body->setFriction(first ? first->m_friction : 0.6f);
    m_body->setRestitution(first ? first->m_bounciness : 0.0f);
}

// Asks for a rebuild at the next Sync. Used for changes to mass, centre or kinematic state, which
// alter what Build computes; without a world the stored value simply waits.
void Rigidbody::NotifyChanged()
{
    if (m_physics) m_physics->BodyChanged(*this);
}

// ---- settings -------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass)
{
    // Stored as given. The floor is applied where the mass is used, so a mass of 0 acts as
    // MinimumMass.
    m_mass = mass;
    NotifyChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    if (m_isKinematic == isKinematic) return;
    m_isKinematic = isKinematic;
    // Needs a full build because mass, collision group and mask all differ between the two kinds.
    NotifyChanged();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_useGravity = useGravity;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag)
{
    m_drag = drag;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    m_angularDrag = angularDrag;
    ApplySettings();
}

// Nothing to pass on: CapSpin reads the value before and after each step.
void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) { m_maxAngularVelocity = maxAngularVelocity; }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    m_constraints = constraints;
    ApplySettings();
    if (!m_body) return;
    // Freezing stops motion along the frozen axes at once.
    m_body->setLinearVelocity(m_body->getLinearVelocity() * m_body->getLinearFactor());
    m_body->setAngularVelocity(m_body->getAngularVelocity() * m_body->getAngularFactor());
}

// In automatic mode this is the result of the last build, and zero before the first one.
glm::vec3 Rigidbody::CenterOfMass() const { return m_automaticCenterOfMass ? m_comPosition : m_centerOfMass; }

void Rigidbody::SetCenterOfMass(const glm::vec3& centerOfMass)
{
    m_centerOfMass = centerOfMass;
    m_automaticCenterOfMass = false;
    NotifyChanged();
}

void Rigidbody::ResetCenterOfMass()
{
    m_automaticCenterOfMass = true;
    NotifyChanged();
}

glm::vec3 Rigidbody::WorldCenterOfMass() const
{
    // While a build is pending Bullet still has the old centre, so it is worked out from the pose:
    // an unturned object at (1, 0, 0) with centre (0, 0.5, 0) gives (1, 0.5, 0).
    if (m_body && !m_needsBuild) return ToGlm(m_body->getCenterOfMassPosition());
    return Position() + Rotation() * CenterOfMass();
}

// ---- motion ---------------------------------------------------------------------------------------------

glm::vec3 Rigidbody::Velocity() const { return m_body ? ToGlm(m_body->getLinearVelocity()) : m_savedVelocity; }

void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    if (m_isKinematic) return;
    if (!m_body) {
        m_savedVelocity = velocity;
        return;
    }
    const btVector3 v = ToBullet(velocity) * m_body->getLinearFactor();
    // Setting the same velocity again doesn't wake the body, so code that writes zero every frame
    // still lets it sleep. The comparison comes after the frozen axes are masked out.
    if (v == m_body->getLinearVelocity()) return;
    m_body->setLinearVelocity(v);
    m_body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const { return m_body ? ToGlm(m_body->getAngularVelocity()) : m_savedAngularVelocity; }

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity)
{
    if (m_isKinematic) return;
    if (!m_body) {
        m_savedAngularVelocity = angularVelocity;
        return;
    }
    const btVector3 w = ToBullet(angularVelocity) * m_body->getAngularFactor();
    // As in SetVelocity, an unchanged value leaves a sleeping body asleep.
    if (w == m_body->getAngularVelocity()) return;
    m_body->setAngularVelocity(w);
    m_body->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const
{
    if (!m_body) return m_savedVelocity;
    // Adds the spin's share to the linear velocity. With velocity (1, 0, 0), spin (0, 2, 0) and a
    // point (0, 0, 3) from the centre, the share is (6, 0, 0) and the result (7, 0, 0).
    return ToGlm(m_body->getVelocityInLocalPoint(ToBullet(worldPoint) - m_body->getCenterOfMassPosition()));
}

void Rigidbody::CapSpin()
{
    const btVector3 w = m_body->getAngularVelocity();
    const float speed = w.length();
    if (speed <= m_maxAngularVelocity) return;
    // Shortens the spin and keeps its axis: a limit of 7 turns (0, 14, 0) into (0, 7, 0). A limit
    // of zero or less stops the spin.
    m_body->setAngularVelocity(m_maxAngularVelocity > 0.0f ? w * (m_maxAngularVelocity / speed) : btVector3(0, 0, 0));
}

// ---- pose -----------------------------------------------------------------------------------------------

void Rigidbody::BodyPose(glm::vec3& position, glm::quat& rotation) const
{
    // Undoes the offset PlaceBody applies: with the centre at (0, 0.5, 0) and no turn, a Bullet
    // body at (0, 2, 0) means an object at (0, 1.5, 0).
    const btTransform object = m_body->getWorldTransform() * ToBullet(m_comPosition, m_comRotation).inverse();
    position = ToGlm(object.getOrigin());
    rotation = glm::normalize(ToGlm(object.getRotation()));
}

void Rigidbody::PlaceBody(const glm::vec3& position, const glm::quat& rotation, bool jump)
{
    const btTransform com = ToBullet(position, rotation) * ToBullet(m_comPosition, m_comRotation);
    if (m_isKinematic) {
        m_body->setWorldTransform(com);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation pose
        // and its new pose: 0.1 m in a 0.02 s step is 5 m/s, which is passed on to what it
        // touches. A jump closes the gap, so it gives no velocity.
        if (jump) m_body->setInterpolationWorldTransform(com);
    } else {
        m_body->setCenterOfMassTransform(com);
        if (m_inWorld) m_body->activate(true);
    }
    // Refreshes the bounds at once, so a ray cast before the next step finds the body in its new
    // place.
    if (m_inWorld && m_physics) m_physics->Bullet().updateSingleAabb(m_body.get());
}

glm::vec3 Rigidbody::Position() const
{
    // The Bullet pose counts only while nobody has written a transform on the chain since the last
    // sync. After such a write the transform is newer, and Pull has yet to carry it over.
    if (m_body && m_inWorld && !m_isKinematic && ChainVersion(GetTransform()) == m_chainVersion) {
        glm::vec3 position;
        glm::quat rotation;
        BodyPose(position, rotation);
        return position;
    }
    return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const
{
    if (m_body && m_inWorld && !m_isKinematic && ChainVersion(GetTransform()) == m_chainVersion) {
        glm::vec3 position;
        glm::quat rotation;
        BodyPose(position, rotation);
        return rotation;
    }
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position)
{
    // Read before the transform is written: that write changes the chain version, after which
    // Rotation() would answer from the transform and not from Bullet.
    const glm::quat rotation = Rotation();
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (!m_body) return;
    PlaceBody(position, rotation, true);
    // Marks the write as already applied, so the next Pull doesn't place the body a second time.
    m_chainVersion = ChainVersion(t);
    // With both poses equal, a teleport isn't drawn as a slide between the two places.
    m_previousPosition = m_currentPosition = position;
    m_previousRotation = m_currentRotation = rotation;
}

void Rigidbody::SetRotation(const glm::quat& rotation)
{
    // Read first for the same reason as the rotation in SetPosition.
    const glm::vec3 position = Position();
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    if (!m_body) return;
    PlaceBody(position, glm::normalize(rotation), true);
    m_chainVersion = ChainVersion(t);
    m_previousPosition = m_currentPosition = position;
    m_previousRotation = m_currentRotation = glm::normalize(rotation);
}

void Rigidbody::MovePosition(const glm::vec3& position)
{
    // Only stores a request, which Pull carries out at the next step. Several calls before that
    // leave just the last one.
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation)
{
    m_moveRotation = glm::normalize(rotation);
    m_hasMoveRotation = true;
}

void Rigidbody::Pull()
{
    // A body still out of the world keeps its move requests for a later step.
    if (!m_inWorld) return;
    Transform& t = GetTransform();
    const bool moved = m_hasMovePosition || m_hasMoveRotation;
    if (m_isKinematic) {
        if (moved) t.SetPositionAndRotation(m_hasMovePosition ? m_movePosition : t.Position(),
                                            m_hasMoveRotation ? m_moveRotation : t.Rotation());
        m_hasMovePosition = m_hasMoveRotation = false;
        // Done at every step, moved or not, so no version check is needed. Passing false for
        // `jump` lets Bullet turn the distance into a velocity; if the body stays put, that
        // velocity is zero.
        PlaceBody(t.Position(), t.Rotation(), false);
        return;
    }
    if (moved || ChainVersion(t) != m_chainVersion) {
        // A request for only one half keeps the transform's present value for the other.
        if (moved) t.SetPositionAndRotation(m_hasMovePosition ? m_movePosition : t.Position(),
                                            m_hasMoveRotation ? m_moveRotation : t.Rotation());
        m_hasMovePosition = m_hasMoveRotation = false;
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        PlaceBody(position, rotation, true);
        m_previousPosition = m_currentPosition = position;
        m_previousRotation = m_currentRotation = rotation;
        m_chainVersion = ChainVersion(t);
        const int depth = Depth(GetGameObject());
        // A depth change means the object was re-parented. Only the flag is set, because the
        // caller is looping over the list that would be sorted.
        if (depth != m_depth && m_physics) {
            m_depth = depth;
            m_physics->m_orderDirty = true;
        }
    }
    CapSpin();
}

void Rigidbody::Push()
{
    if (!m_inWorld) return;
    // Shifted before the sleep test below, so that a body that has come to rest ends with two
    // equal poses and is drawn still.
    m_previousPosition = m_currentPosition;
    m_previousRotation = m_currentRotation;
    Transform& t = GetTransform();
    if (m_isKinematic) {
        m_currentPosition = t.Position();
        m_currentRotation = t.Rotation();
        return;
    }
    // A sleeping body hasn't moved, so its transform isn't written and the versions on its chain
    // don't grow.
    if (!m_body->isActive()) return;
    CapSpin();
    BodyPose(m_currentPosition, m_currentRotation);
    // These writes change the chain version; PushPoses records the new sum once every body has
    // written.
    t.SetPosition(m_currentPosition);
    t.SetRotation(m_currentRotation);
}

// ---- forces ---------------------------------------------------------------------------------------------

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (!m_body || m_isKinematic) return;
    const btVector3 f = ToBullet(force);
    const float mass = std::max(m_mass, MinimumMass);
    switch (mode) {
        case ForceMode::Force: m_body->applyCentralForce(f); break;
        // Bullet divides by the mass again, so this mode gives the same result for every body.
        // VelocityChange works alike: with mass 2, a change of 3 becomes an impulse of 6, and 6 /
        // 2 adds 3 m/s.
        case ForceMode::Acceleration: m_body->applyCentralForce(f * mass); break;
        case ForceMode::Impulse: m_body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: m_body->applyCentralImpulse(f * mass); break;
    }
    m_body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (!m_body || m_isKinematic) return;
    btVector3 tq = ToBullet(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes scale by the world inertia tensor.
        const btMatrix3x3& basis = m_body->getWorldTransform().getBasis();
        const btVector3 local = m_body->getLocalInertia();
        // Turns the inertia from the body's axes to the world's as R * diag(I) * Rᵀ. For an
        // unturned body with inertia (1, 2, 1), a VelocityChange of (0, 3, 0) becomes an impulse
        // of 6 about Y, which adds 3 rad/s.
        const btMatrix3x3 inertia = basis.scaled(local) * basis.transpose();
        tq = inertia * tq;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) m_body->applyTorque(tq);
    else m_body->applyTorqueImpulse(tq);
    m_body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode)
{
    if (!m_body || m_isKinematic) return;
    btVector3 f = ToBullet(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= std::max(m_mass, MinimumMass);
    // Bullet wants the lever arm from the centre of mass, in world axes. A force (0, 0, 10)
    // applied 2 m along X gives a torque of (0, -20, 0) besides the push.
    const btVector3 relative = ToBullet(position) - m_body->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) m_body->applyForce(f, relative);
    else m_body->applyImpulse(f, relative);
    m_body->activate(true);
}

bool Rigidbody::IsSleeping() const { return m_body && m_body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep()
{
    // Kinematic bodies are left out, as they are held in DISABLE_DEACTIVATION and never sleep.
    if (!m_body || m_isKinematic) return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    // Also restarts Bullet's sleep timer. A kinematic body keeps its DISABLE_DEACTIVATION state.
    if (m_body) m_body->activate(true);
}

// ---- interpolation --------------------------------------------------------------------------------------

glm::vec3 Rigidbody::InterpolatedPosition(float alpha) const
{
    // Clamped so that a pose is never guessed beyond the last step: from x = 2 to x = 3, alpha
    // 0.25 gives 2.25 and alpha 1.5 gives 3.
    return glm::mix(m_previousPosition, m_currentPosition, std::clamp(alpha, 0.0f, 1.0f));
}

glm::quat Rigidbody::InterpolatedRotation(float alpha) const
{
    // Slerp turns at an even rate between the two rotations, by the shorter way round.
    return glm::slerp(m_previousRotation, m_currentRotation, std::clamp(alpha, 0.0f, 1.0f));
}

Collider* Rigidbody::ColliderAt(int childIndex) const
{
    if (m_colliders.empty()) return nullptr;
    // Without a compound there is just one shape, so the index, which may be -1 or a triangle's
    // number, is ignored.
    if (!m_compound) return m_colliders.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(m_colliders.size())) return nullptr;
    return m_colliders[static_cast<std::size_t>(childIndex)];
}

}  // namespace Engine
