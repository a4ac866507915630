#pragma once

#include "engine/physics/Joint.h"

namespace Engine {

/// Lets the body turn only about `Axis` through `Anchor` relative to the connected body (elbows, knees,
/// wheels on an axle), optionally within angle limits.
class HingeJoint final : public Joint {
public:
    HingeJoint();
    ~HingeJoint() override;

    /// Whether the angle is kept within [MinLimit, MaxLimit].
    bool UseLimits() const { return m_useLimits; }
    void SetUseLimits(bool useLimits);
    /// Limits in degrees (-180 to 180) of the turn about the axis (right-handed) from where the joint took hold.
    float MinLimit() const { return m_minLimit; }
    float MaxLimit() const { return m_maxLimit; }
    void SetLimits(float minDegrees, float maxDegrees);
    /// The current turn about the axis in degrees from where the joint took hold; 0 when not connected.
    float Angle() const;

    static void Reflect(TypeBuilder<HingeJoint>& t);

protected:
    glm::quat FrameRotation() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                        const btTransform& connectedFrame,
                                                        const btTransform& ownFrame) override;

private:
    bool m_useLimits = false;
    float m_minLimit = -45.0f;
    float m_maxLimit = 45.0f;
};

}  // namespace Engine
