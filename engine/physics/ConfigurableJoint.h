#pragma once

#include "engine/physics/Joint.h"

namespace Engine {

/// A ball joint with cone-and-twist limits for rag dolls (shoulders, hips, neck): the body may twist
/// about `Axis` within [LowTwistLimit, HighTwistLimit] and swing that axis within an elliptic cone of
/// Swing1Limit about `SwingAxis` and Swing2Limit about the axis at right angles to both.
/// All limits in degrees, measured from where the joint took hold.
class ConfigurableJoint final : public Joint {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    /// Second axis in this object's local space (made perpendicular to Axis). Default +Y.
    glm::vec3 SwingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const glm::vec3& swingAxis);
    float LowTwistLimit() const { return m_lowTwistLimit; }
    float HighTwistLimit() const { return m_highTwistLimit; }
    void SetTwistLimits(float lowDegrees, float highDegrees);
    float Swing1Limit() const { return m_swing1Limit; }
    float Swing2Limit() const { return m_swing2Limit; }
    void SetSwingLimits(float swing1Degrees, float swing2Degrees);

    static void Reflect(TypeBuilder<ConfigurableJoint>& t);

protected:
    glm::quat FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                        const btTransform& connectedFrame,
                                                        const btTransform& ownFrame) override;

private:
    glm::vec3 m_swingAxis{0.0f, 1.0f, 0.0f};
    float m_lowTwistLimit = -20.0f;
    float m_highTwistLimit = 70.0f;
    float m_swing1Limit = 40.0f;
    float m_swing2Limit = 40.0f;
};

}  // namespace Engine
