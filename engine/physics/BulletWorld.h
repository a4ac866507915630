#pragma once

#include <memory>

#include <glm/glm.hpp>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace Engine {

/// One Bullet dynamics world with everything it runs on (collision configuration, dispatcher,
/// broadphase, solver). A fresh instance holds no state from earlier runs, which is what makes two
/// runs of the same scene give the same poses. Internal to engine/physics.
class BulletWorld {
public:
    explicit BulletWorld(const glm::vec3& gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics() const { return *m_dynamics; }
    btCollisionDispatcher& Dispatcher() const { return *m_dispatcher; }

    /// Collision filter groups. Triggers never touch each other unless one of them moves with a body,
    /// and static geometry never meets static geometry.
    static constexpr int DynamicGroup = 1;
    static constexpr int StaticGroup = 2;
    static constexpr int KinematicGroup = 4;
    static constexpr int BodyTriggerGroup = 8;
    static constexpr int StaticTriggerGroup = 16;
    static constexpr int DynamicMask = DynamicGroup | StaticGroup | KinematicGroup | BodyTriggerGroup | StaticTriggerGroup;
    static constexpr int StaticMask = DynamicGroup | BodyTriggerGroup;
    static constexpr int KinematicMask = DynamicGroup | BodyTriggerGroup | StaticTriggerGroup;
    static constexpr int BodyTriggerMask = DynamicMask;
    static constexpr int StaticTriggerMask = DynamicGroup | KinematicGroup | BodyTriggerGroup;

    /// User index of Bullet objects: a Rigidbody's body (user pointer: the Rigidbody) or a collider's own
    /// object (user pointer: the Collider).
    static constexpr int BodyObjectTag = 1;
    static constexpr int ColliderObjectTag = 2;

    /// The friction and bounciness of a contact: the mean of the two colliders' values.
    static void InstallMaterialCombiners();

private:
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
};

}  // namespace Engine
