/*
 * Ties two bodies with a Bullet hinge about one axis, with optional limits. The setters drop the
 * built constraint through Changed(), so new limits take effect when CreateConstraint runs again.
 * Bullet's angle has the opposite sign to this class's, so limits are negated going in and Angle()
 * negates the result coming out; the two must stay in step.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsMath.h"

namespace Engine {

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t)
{
    t.Base<Joint>()
        .Field("m_useLimits", &HingeJoint::m_useLimits)
        .Field("m_minLimit", &HingeJoint::m_minLimit)
        .Field("m_maxLimit", &HingeJoint::m_maxLimit);
}

void HingeJoint::SetUseLimits(bool useLimits)
{
    m_useLimits = useLimits;
    Changed();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees)
{
    m_minLimit = minDegrees;
    m_maxLimit = maxDegrees;
    Changed();
}

glm::quat HingeJoint::FrameRotation() const
{
    // Bullet's hinge turns about the frame's Z axis.
    const glm::vec3 axis = glm::length(m_axis) > 1e-6f ? m_axis : glm::vec3(1, 0, 0);
    // A near-zero axis has no direction to build a frame from, hence the +X fallback.
    return PhysicsMath::FrameFromAxes(PhysicsMath::Perpendicular(axis), axis);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                                const btTransform& connectedFrame,
                                                                const btTransform& ownFrame)
{
    auto hinge = std::make_unique<btHingeConstraint>(connected, own, connectedFrame, ownFrame, false);
    if (m_useLimits) {
        // Bullet measures the connected frame's turn relative to the own one: the opposite sign.
        const float low = std::clamp(m_minLimit, -180.0f, 180.0f);
        const float high = std::clamp(m_maxLimit, low, 180.0f);
        // Negating swaps the ends: limits of -30 and 90 go in as -90 and 30.
        hinge->setLimit(glm::radians(-high), glm::radians(-low));
    }
    return hinge;
}

float HingeJoint::Angle() const
{
    // The cast holds because CreateConstraint makes nothing but hinges.
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return hinge ? -glm::degrees(static_cast<float>(hinge->getHingeAngle())) : 0.0f;
}

}  // namespace Engine
