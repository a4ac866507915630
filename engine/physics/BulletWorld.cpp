#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsMath.h"

namespace Engine {
namespace {

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

void BulletWorld::InstallMaterialCombiners()
{
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
}

namespace {

/// Pools sized for a level's worth of contacts (a ride, crash included, keeps under ten manifolds at
/// once); Bullet allocates past them when a scene needs more. Every block of a pool is written when
/// the world is made, so a larger pool costs the start its pages.
btDefaultCollisionConstructionInfo PoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

BulletWorld::BulletWorld(const glm::vec3& gravity)
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                           m_configuration.get()))
{
    InstallMaterialCombiners();
    m_dynamics->setGravity(PhysicsMath::ToBullet(gravity));
}

BulletWorld::~BulletWorld() = default;

}  // namespace Engine
