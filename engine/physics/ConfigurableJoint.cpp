/*
 * Ties two bodies with a Bullet cone-twist constraint whose limits are kept in degrees. The
 * setters store values and call Changed(), so a built constraint is dropped and made anew with the
 * new limits rather than edited in place. FrameRotation supplies the axes when the joint frames
 * are measured, and CreateConstraint turns the limits into the half-spans in radians that Bullet
 * expects.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsMath.h"

namespace Engine {

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::Reflect(TypeBuilder<ConfigurableJoint>& t)
{
    t.Base<Joint>()
        .Field("m_swingAxis", &ConfigurableJoint::m_swingAxis)
        .Field("m_lowTwistLimit", &ConfigurableJoint::m_lowTwistLimit)
        .Field("m_highTwistLimit", &ConfigurableJoint::m_highTwistLimit)
        .Field("m_swing1Limit", &ConfigurableJoint::m_swing1Limit)
        .Field("m_swing2Limit", &ConfigurableJoint::m_swing2Limit);
}

void ConfigurableJoint::SetSwingAxis(const glm::vec3& swingAxis)
{
    m_swingAxis = swingAxis;
    Changed();
}

void ConfigurableJoint::SetTwistLimits(float lowDegrees, float highDegrees)
{
    m_lowTwistLimit = lowDegrees;
    m_highTwistLimit = highDegrees;
    Changed();
}

void ConfigurableJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees)
{
    m_swing1Limit = swing1Degrees;
    m_swing2Limit = swing2Degrees;
    Changed();
}

glm::quat ConfigurableJoint::FrameRotation() const
{
    // Bullet twists about the frame's X axis and measures swing 1 about Z, swing 2 about Y.
    return PhysicsMath::FrameFromAxes(m_axis, m_swingAxis);
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                                       const btTransform& connectedFrame,
                                                                       const btTransform& ownFrame)
{
    // Bullet's twist limit is symmetric: turn the connected frame to the middle of the range.
    const float low = std::clamp(m_lowTwistLimit, -180.0f, 180.0f);
    // The lower bound is the clamped low, so a high limit below it closes the range to a single
    // angle instead of inverting it.
    const float high = std::clamp(m_highTwistLimit, low, 180.0f);
    // The defaults of -20 and 70 give a middle of 25 degrees and a half-span of 45, which covers
    // the same range.
    const float middle = glm::radians((low + high) * 0.5f);
    const btTransform turned = connectedFrame * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
    auto cone = std::make_unique<btConeTwistConstraint>(connected, own, turned, ownFrame);
    cone->setLimit(glm::radians(std::clamp(m_swing1Limit, 0.0f, 180.0f)), glm::radians(std::clamp(m_swing2Limit, 0.0f, 180.0f)),
                   glm::radians((high - low) * 0.5f));
    return cone;
}

}  // namespace Engine
