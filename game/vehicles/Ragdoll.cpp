/*
 * Turns the activation of an object into a throw: OnEnable detaches it and calls Throw, which
 * poses the bones, finds their common centre of mass from those poses and only then sets
 * velocities. Throw also starts the optional fall of the wreck, which Update plays out.
 * m_wreckClock links the two: negative before the first throw, then running from 0 up to
 * m_wreckTime and staying there.
 */
#include "game/vehicles/Ragdoll.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/vehicles/Wheel.h"

namespace Game {
namespace {

/// The first object called `name` in `root`'s hierarchy (root included), depth first.
Engine::Transform* FindByName(Engine::Transform& root, const std::string& name)
{
    // With duplicate names the earlier child's subtree wins, even if a later child of the root
    // itself has the name.
    if (root.GetGameObject().Name() == name) return &root;
    for (int i = 0; i < root.ChildCount(); ++i)
        if (Engine::Transform* hit = FindByName(*root.GetChild(i), name)) return hit;
    return nullptr;
}

}  // namespace

void Ragdoll::Reflect(Engine::TypeBuilder<Ragdoll>& t)
{
    t.Field("m_pose", &Ragdoll::m_pose)
        .Field("m_velocitySource", &Ragdoll::m_velocitySource)
        .Field("m_throwVelocity", &Ragdoll::m_throwVelocity)
        .Field("m_tumble", &Ragdoll::m_tumble)
        .Field("m_wreck", &Ragdoll::m_wreck)
        .Field("m_stopWheel", &Ragdoll::m_stopWheel)
        .Field("m_wreckTurn", &Ragdoll::m_wreckTurn)
        .Field("m_wreckDrop", &Ragdoll::m_wreckDrop)
        .Field("m_wreckTime", &Ragdoll::m_wreckTime)
        .Method("Throw", &Ragdoll::Throw);
}

std::vector<Engine::Rigidbody*> Ragdoll::Bones() const
{
    std::vector<Engine::Rigidbody*> bones;
    Engine::Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (auto* body = transform.GetChild(i)->GetGameObject().GetComponent<Engine::Rigidbody>()) bones.push_back(body);
    return bones;
}

void Ragdoll::OnEnable()
{
    if (GetGameObject().IsTemplate()) return;
    // VehicleSupport::Defeat may have detached the object already; then there is no parent and
    // this does nothing.
    if (GetTransform().Parent()) GetTransform().SetParent(nullptr, true);
    Throw();
}

void Ragdoll::Throw()
{
    // Read before the wheel is stopped further down, so that the bones inherit the speed the
    // vehicle still had.
    const glm::vec3 velocity = (m_velocitySource ? m_velocitySource->Velocity() : glm::vec3(0.0f)) + m_throwVelocity;
    Engine::Transform* pose = m_pose.Get();
    const std::vector<Engine::Rigidbody*> bones = Bones();
    for (Engine::Rigidbody* bone : bones) {
        Engine::Transform& transform = bone->GetTransform();
        if (Engine::Transform* source = pose ? FindByName(*pose, transform.GetGameObject().Name()) : nullptr) {
            transform.SetPositionAndRotation(source->Position(), source->Rotation());
            // The body gets the same pose as its transform; the centre of mass below is read from
            // the transforms.
            bone->SetPosition(source->Position());
            bone->SetRotation(source->Rotation());
        }
    }
    // The whole body turns as one about its centre of mass: each bone moves as a point of it would, so
    // that the joints carry the spin instead of fighting it.
    glm::vec3 centre{0.0f};
    float mass = 0.0f;
    for (const Engine::Rigidbody* bone : bones) {
        centre += bone->GetTransform().Position() * bone->Mass();
        mass += bone->Mass();
    }
    // Mass-weighted mean: masses 3 and 1 at heights 1 and 2 give (3 + 2) / 4 = 1.25. Without bones
    // the mass is 0 and the division is skipped.
    if (mass > 0.0f) centre /= mass;
    for (Engine::Rigidbody* bone : bones) {
        // Velocity of a point on a turning body: with a tumble of (2, 0, 0), a bone 0.5 m above
        // the centre gains 1 m/s along +Z and one 0.5 m below gains 1 m/s along -Z.
        bone->SetVelocity(velocity + glm::cross(m_tumble, bone->GetTransform().Position() - centre));
        bone->SetAngularVelocity(m_tumble);
    }
    if (Wheel* wheel = m_stopWheel.Get()) wheel->SetSpeed(0.0f);
    // Only the first throw records the start pose. A later one would take an already tipped wreck
    // as its start and add a second turn and drop to the first.
    if (Engine::Transform* wreck = m_wreck.Get(); wreck && m_wreckClock < 0.0f) {
        m_wreckStartPosition = wreck->LocalPosition();
        m_wreckStartRotation = wreck->LocalRotation();
        m_wreckClock = 0.0f;
    }
}

void Ragdoll::Update()
{
    Engine::Transform* wreck = m_wreck.Get();
    if (!wreck || m_wreckClock < 0.0f || m_wreckClock >= m_wreckTime) return;
    m_wreckClock = std::min(m_wreckTime, m_wreckClock + Engine::Time::DeltaTime());
    const float t = m_wreckTime > 0.0f ? m_wreckClock / m_wreckTime : 1.0f;
    // Squaring makes the fall speed up: halfway through the time, t = 0.5 gives a quarter of the
    // turn and drop. Both are worked out from the start pose, so no error builds up over the
    // frames.
    const float fallen = t * t;
    wreck->SetLocalPosition(m_wreckStartPosition - glm::vec3(0.0f, m_wreckDrop * fallen, 0.0f));
    // Multiplied on the right, the turn is about the wreck's own axes as they stood at the throw.
    wreck->SetLocalRotation(m_wreckStartRotation * Engine::Transform::EulerToQuat(m_wreckTurn * fallen));
}

}  // namespace Game
