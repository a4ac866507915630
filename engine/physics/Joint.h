#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/physics/BodyId.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

/// Base of the joints that tie the Rigidbody on this object to a connected body (or, without one, to a
/// fixed point in the world). The joint takes hold of the bodies as they stand when it is first built
/// after being enabled: the anchor and axes are measured then, on both bodies. It holds while both
/// bodies are in the physics world and takes hold again when a body that left comes back.
class Joint : public Component {
public:
    ~Joint() override;

    /// The other body, or nullptr for the world. Transient.
    Rigidbody* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Point of the joint in this object's local space.
    glm::vec3 Anchor() const { return m_anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// Main axis in this object's local space (the hinge axis, the twist axis). Default +X.
    glm::vec3 Axis() const { return m_axis; }
    void SetAxis(const glm::vec3& axis);
    /// Whether the two bodies still collide with each other. Default false.
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enableCollision);
    /// True while the joint holds its bodies.
    bool IsConnected() const { return m_constraint != nullptr; }

    static void Reflect(TypeBuilder<Joint>& t);

protected:
    Joint() = default;
    void OnEnable() override;
    void OnDisable() override;

    /// Rotation from this object's axes to the joint frame's axes (see the subclasses for which frame
    /// axis carries the main axis).
    virtual glm::quat FrameRotation() const = 0;
    /// Makes the Bullet constraint. `connected` is the connected body (or Bullet's fixed body); both
    /// frames are in their body's centre-of-mass space and coincide in the world at the first build.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                                const btTransform& connectedFrame,
                                                                const btTransform& ownFrame) = 0;
    /// The current Bullet constraint, or nullptr. Transient.
    btTypedConstraint* Constraint() const { return m_constraint.get(); }
    /// Rebuilds the joint before the next step (after a change of settings).
    void Changed();

    Handle<Rigidbody> m_connectedBody;
    glm::vec3 m_anchor{0.0f};
    glm::vec3 m_axis{1.0f, 0.0f, 0.0f};
    bool m_enableCollision = false;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    /// Creates the constraint when both bodies are in the physics world.
    void Build(PhysicsWorld& physics);
    /// Removes the constraint; the joint waits to be built again.
    void Detach(PhysicsWorld& physics);
    /// Whether `body` is one of the bodies this joint ties.
    bool Involves(const Rigidbody& body) const;

    PhysicsWorld* m_physics = nullptr;
    std::unique_ptr<btTypedConstraint> m_constraint;
    // The bodies the built constraint ties (the connected one empty for a joint pinned to the world).
    BodyId m_builtOwn;
    BodyId m_builtConnected;
    glm::vec3 m_ownFramePosition{0.0f};
    glm::quat m_ownFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_connectedFramePosition{0.0f};
    glm::quat m_connectedFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_framesMeasured = false;
    bool m_needsBuild = false;
    bool m_warnedNoBody = false;
};

}  // namespace Engine
