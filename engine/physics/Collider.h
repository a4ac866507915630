#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BodyId.h"
#include "engine/physics/BodyShapePlan.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

/// Base of the shapes that collide. A collider moves with the nearest enabled Rigidbody among its object
/// and that object's ancestors (the colliders of one body form its compound shape); without one it is
/// static geometry. A trigger collides with nothing: it reports overlaps through OnTriggerEnter and
/// OnTriggerExit instead (see TriggerTracker). Shapes take the object's world scale when they are built.
/// The other collider of a contact is how its object and tag are reached: `other.GetGameObject()`.
class Collider : public Component {
public:
    ~Collider() override;

    /// Whether this collider only reports overlaps.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Sliding friction, usually 0 (ice) to 1; a contact uses the mean of both colliders. Default 0.6.
    float Friction() const { return m_friction; }
    void SetFriction(float friction);
    /// Bounciness, 0 (none) to 1 (no energy lost); a contact uses the mean of both colliders.
    float Bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness);
    /// Centre of the shape in the object's local space (scaled with the object).
    glm::vec3 Center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    /// The body this collider moves with, or nullptr for static geometry. Transient.
    Rigidbody* AttachedRigidbody() const;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the Bullet shape for a world scale, centred on the shape's own origin; nullptr when the
    /// collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) = 0;
    /// Volume at a world scale, in cubic metres; a body shares its mass among its colliders by volume.
    virtual float Volume(const glm::vec3& scale) const = 0;
    /// True for shapes that can only stand still or move kinematically (triangle meshes).
    virtual bool IsStaticOnly() const { return false; }
    /// Tells the physics world that the shape or its material changed; it is rebuilt before the next step.
    void Changed();

    bool m_isTrigger = false;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;
    glm::vec3 m_center{0.0f};

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class TriggerTracker;

    /// World position of the shape's centre (the object's pose with the scaled centre offset).
    glm::vec3 ShapeCenterWorld() const;
    /// Records where this collider sits on `body`'s object (for compound children and riding triggers).
    void MeasureBodyOffset(const Rigidbody& body);
    /// Measures where this collider sits on `body`, builds its Bullet shape when the body can carry it
    /// (see CanCarry), and describes it as one part of the body's shape.
    ShapePart PrepareBodyPart(const Rigidbody& body, bool kinematicBody);
    /// The shape PrepareBodyPart or BuildOwnObject built; nullptr before or when there is none.
    btCollisionShape* BuiltShape() const { return m_shape.get(); }
    /// Warns, once per collider, that a dynamic body can't carry this triangle mesh.
    void WarnStaticOnly(const Rigidbody& body);
    /// (Re)creates this collider's own Bullet object: static geometry, or a trigger that follows its body.
    void BuildOwnObject(PhysicsWorld& physics);
    void DestroyOwnObject(PhysicsWorld& physics);
    /// Moves the own object to the collider's current world pose.
    void PlaceOwnObject(PhysicsWorld& physics);
    /// Moves a trigger that rides on a body to its place on the body's current pose.
    void FollowBody(const glm::vec3& bodyPosition, const glm::quat& bodyRotation);
    /// Placement versions of the chain from this object up to (not including) its body's object.
    std::uint64_t VersionRelativeToBody() const;

    /// The body this collider was last attached to, while that body is still in the physics world.
    Rigidbody* AttachedBody() const;

    PhysicsWorld* m_physics = nullptr;
    BodyId m_attachedBody;
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;
    glm::vec3 m_bodyOffsetPosition{0.0f};
    glm::quat m_bodyOffsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_builtScale{1.0f};
    std::uint64_t m_chainVersion = 0;
    bool m_needsBuild = false;
    bool m_warnedStaticOnly = false;
};

}  // namespace Engine
