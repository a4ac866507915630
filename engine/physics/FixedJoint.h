#pragma once

#include "engine/physics/Joint.h"

namespace Engine {

/// Holds the body still relative to the connected body (or the world), as they stood when it took hold.
class FixedJoint final : public Joint {
public:
    FixedJoint();
    ~FixedJoint() override;

    static void Reflect(TypeBuilder<FixedJoint>& t);

protected:
    glm::quat FrameRotation() const override { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                        const btTransform& connectedFrame,
                                                        const btTransform& ownFrame) override;
};

}  // namespace Engine
