// 200 boxes and balls dropped in four layers onto a ground box, stepped for 10 simulated seconds
// (500 steps of 0.02 s): once through the engine (world frames of 1/60 s, components, transforms
// written back, trigger scan) and once as plain Bullet steps the same bodies. Scene building is not timed.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

constexpr int BodyCount = 200;
constexpr int Steps = 500;

// Start pose of one body. Both benchmarks take their poses from PlacementOf, so they simulate the
// same drop.
struct Placement {
    glm::vec3 position;
    float yawDegrees;
    bool ball;
};

// Ten bodies along x, five along z, then the next layer up. For i = 123: x = 3 * 1.05 - 5 = -1.85,
// z = 2 * 1.05 - 2.5 = -0.4, y = 0.6 + 2 * 1.1 = 2.8, and being odd it is a ball. Layers are 50
// apart, an even number, so balls start above balls and boxes above boxes.
Placement PlacementOf(int i)
{
    const float x = static_cast<float>(i % 10) * 1.05f - 5.0f;
    const float z = static_cast<float>((i / 10) % 5) * 1.05f - 2.5f;
    const float y = 0.6f + static_cast<float>(i / 50) * 1.1f;
    return {{x, y, z}, 7.0f * static_cast<float>(i), i % 2 == 1};
}

void EngineSteps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Engine::World>();
        Engine::World::SetCurrent(world.get());
        Engine::GameObject* ground = world->CreateGameObject("Ground");
        // Centred half its height below zero, so the ground's top is at y = 0.
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        for (int i = 0; i < BodyCount; ++i) {
            const Placement p = PlacementOf(i);
            Engine::GameObject* o = world->CreateGameObject("Body");
            o->GetTransform().SetPosition(p.position);
            o->GetTransform().SetEulerAngles({0.0f, p.yawDegrees, 0.0f});
            if (p.ball) o->AddComponent<Engine::SphereCollider>();
            else o->AddComponent<Engine::BoxCollider>();
            o->AddComponent<Engine::Rigidbody>();
        }
        Engine::PhysicsWorld& physics = world->System<Engine::PhysicsWorld>();
        // Called while the clock is stopped, so its work on the new components doesn't count as
        // stepping.
        physics.Sync();
        state.ResumeTiming();

        while (physics.StepCount() < Steps) world->Step(1.0f / 60.0f);

        state.PauseTiming();
        // The world is destroyed while it is still the current one; the pointer is cleared after.
        world.reset();
        Engine::World::SetCurrent(nullptr);
        state.ResumeTiming();
    }
    state.counters["steps"] = Steps;
}

/// The same scene in a bare Bullet world, with the contact rules and body settings the engine gives it.
struct PlainScene {
    // Members are destroyed in reverse order, so the world goes before the solver, broadphase and
    // dispatcher it points to, and the bodies go before the shapes they share.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents: this is the same 100 x 1 x 100 box that the engine scene sets by
    // full size.
    btBoxShape groundShape{btVector3(50.0f, 0.5f, 50.0f)};
    btCollisionObject ground;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainScene()
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground.forceActivationState(ISLAND_SLEEPING);
        ground.setFriction(0.6f);
        // Static objects are masked out against each other, as two of them can never need a
        // contact.
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int i = 0; i < BodyCount; ++i) {
            const Placement p = PlacementOf(i);
            btCollisionShape* shape = p.ball ? static_cast<btCollisionShape*>(&ball) : &box;
            btVector3 inertia;
            // For mass 1 this gives 1/6 about each axis for the unit box and 0.4 * 0.5 * 0.5 = 0.1
            // for the ball.
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(p.yawDegrees)),
                                                btVector3(p.position.x, p.position.y, p.position.z)));
            // Bullet scales the spin by (1 - damping)^dt: 0.95125^0.02 is about 0.999, the same
            // loss per step as 1 - 0.05 * 0.02.
            body->setDamping(0.0f, 0.04875f);  // the engine's default angular drag of 0.05
            // Sleeping bodies drop out of the solver, so these limits affect the time measured as
            // well as the motion.
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setFriction(0.6f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~PlainScene()
    {
        // The world keeps raw pointers, so the bodies leave it before the vector frees them.
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&ground);
    }
};

// Bullet's default multiplies the two values, which would make 0.36 of 0.6 and 0.6; the mean keeps
// 0.6.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) { return (a->getFriction() + b->getFriction()) * 0.5f; }
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

void PlainBulletSteps(benchmark::State& state)
{
    // These callbacks are global to the process and stay set after this benchmark; they must be in
    // place before the first contact forms.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<PlainScene>();
        state.ResumeTiming();

        // With zero substeps allowed, Bullet advances by exactly the time passed in, one step per
        // call, with no leftover time carried over.
        for (int step = 0; step < Steps; ++step) scene->world.stepSimulation(0.02f, 0, 0.02f);

        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = Steps;
}

}  // namespace

BENCHMARK(EngineSteps)->Name("Physics200Bodies10s/Engine")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PlainBulletSteps)->Name("Physics200Bodies10s/PlainBullet")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
