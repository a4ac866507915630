/*
 * Keeps a Bullet constraint between the body on this object and another body or the world.
 * Enabling registers the joint with PhysicsWorld; Detach removes the constraint and flags the
 * joint for building, and Build makes it once the bodies it needs are in the world. Build stores
 * the measured joint frames relative to the bodies' objects and reuses them, so a later rebuild
 * restores the same hold even if the bodies have moved since.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/World.h"

namespace Engine {

using namespace PhysicsMath;

Joint::~Joint() = default;

void Joint::Reflect(TypeBuilder<Joint>& t)
{
    t.Field("m_connectedBody", &Joint::m_connectedBody)
        .Field("m_anchor", &Joint::m_anchor)
        .Field("m_axis", &Joint::m_axis)
        .Field("m_enableCollision", &Joint::m_enableCollision);
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_connectedBody = body;
    // The stored frames belong to the old pairing, so the next Build must measure again from the
    // current poses.
    m_framesMeasured = false;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor)
{
    m_anchor = anchor;
    m_framesMeasured = false;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis)
{
    m_axis = axis;
    m_framesMeasured = false;
    Changed();
}

void Joint::SetEnableCollision(bool enableCollision)
{
    m_enableCollision = enableCollision;
    // The measured frames stay valid here, so the rebuild keeps the original hold.
    Changed();
}

void Joint::Changed()
{
    if (!m_physics) return;
    Detach(*m_physics);
}

void Joint::OnEnable()
{
    if (World* world = GetWorld()) world->System<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable()
{
    if (m_physics) m_physics->RemoveJoint(*this);
}

bool Joint::Involves(const Rigidbody& body) const
{
    // Testing body.m_id first keeps an empty id from matching the empty m_builtConnected of a
    // joint pinned to the world. The last two tests also find a joint that is still waiting to be
    // built.
    return (body.m_id && (m_builtOwn == body.m_id || m_builtConnected == body.m_id)) || GetComponent<Rigidbody>() == &body ||
           m_connectedBody.Get() == &body;
}

void Joint::Detach(PhysicsWorld& physics)
{
    // Bullet's world holds a plain pointer, so the constraint must leave it before being
    // destroyed.
    if (m_constraint) physics.Bullet().removeConstraint(m_constraint.get());
    m_constraint.reset();
    m_builtOwn = m_builtConnected = {};
    m_needsBuild = true;
    physics.m_buildPending = true;
}

void Joint::Build(PhysicsWorld& physics)
{
    if (m_constraint) Detach(physics);
    // Must follow Detach, which sets the flag again.
    m_needsBuild = false;
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own) {
        if (!m_warnedNoBody)
            Log::Warning(ContentText("Joint on \"{}\" has no Rigidbody on its object; it holds nothing", GetGameObject().Name()));
        m_warnedNoBody = true;
        return;
    }
    Rigidbody* connected = m_connectedBody.Get();
    // A connected body that was destroyed leaves the joint holding nothing (not pinned to the world).
    if (!connected && m_connectedBody.Raw()) return;
    // A body that is disabled or not built yet: the joint waits until it is (that body's build rebuilds it).
    if (own->m_physics != &physics || !own->m_inWorld) return;
    if (connected && (connected == own || connected->m_physics != &physics || !connected->m_inWorld)) return;

    if (!m_framesMeasured) {
        const Transform& t = GetTransform();
        const btTransform joint = ToBullet(t.TransformPoint(m_anchor), glm::normalize(t.Rotation() * FrameRotation()));
        const btTransform ownFrame = ToBullet(own->Position(), own->Rotation()).inverse() * joint;
        const btTransform connectedFrame =
            connected ? ToBullet(connected->Position(), connected->Rotation()).inverse() * joint : joint;
        m_ownFramePosition = ToGlm(ownFrame.getOrigin());
        m_ownFrameRotation = ToGlm(ownFrame.getRotation());
        m_connectedFramePosition = ToGlm(connectedFrame.getOrigin());
        m_connectedFrameRotation = ToGlm(connectedFrame.getRotation());
        m_framesMeasured = true;
    }
    // Bullet places a body at its centre of mass, so the stored object-space frames are converted
    // at each build; a shifted centre of mass then leaves the joint where it was.
    const btTransform ownFrame = ToBullet(own->m_comPosition, own->m_comRotation).inverse() *
                                 ToBullet(m_ownFramePosition, m_ownFrameRotation);
    btTransform connectedFrame = ToBullet(m_connectedFramePosition, m_connectedFrameRotation);
    if (connected) connectedFrame = ToBullet(connected->m_comPosition, connected->m_comRotation).inverse() * connectedFrame;
    // Bullet's fixed body stands at the origin, so the world-space frame serves as its local one.
    btRigidBody& connectedBody = connected ? *connected->m_body : btTypedConstraint::getFixedBody();
    m_constraint = CreateConstraint(connectedBody, *own->m_body, connectedFrame, ownFrame);
    physics.Bullet().addConstraint(m_constraint.get(), connected != nullptr && !m_enableCollision);
    m_builtOwn = own->m_id;
    m_builtConnected = connected ? connected->m_id : BodyId{};
}

}  // namespace Engine
