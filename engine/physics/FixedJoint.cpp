/*
 * Welds two bodies with a Bullet fixed constraint: the two frames coincide in the world when first
 * measured, and keeping them together holds the relative position and rotation of that moment.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

FixedJoint::FixedJoint() = default;
FixedJoint::~FixedJoint() = default;

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                                const btTransform& connectedFrame,
                                                                const btTransform& ownFrame)
{
    return std::make_unique<btFixedConstraint>(connected, own, connectedFrame, ownFrame);
}

}  // namespace Engine
