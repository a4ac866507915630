#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Game {

/// The rider thrown off as a physics rag doll: the model a vehicle's defeat shows in place of the rider
/// (the vehicle's m_ragdollModel). Its children are the bones, laid out flat, each with a Rigidbody, a
/// collider and a joint (ConfigurableJoint, HingeJoint) to its parent bone.
///
/// Every time its object becomes active it throws the bones: each bone takes the world pose of the
/// object of the same name under m_pose (the riding character as it stood at that moment; bones with no
/// namesake keep theirs), and every bone takes the velocity of m_velocitySource (the vehicle's wheel
/// body) plus m_throwVelocity and the spin m_tumble. From there physics alone moves them.
/// A rag doll still parented to a moving vehicle when it is shown is first detached (keeping its world
/// placement), so that it is left behind.
///
/// Content: "m_pose", "m_velocitySource" (both optional), "m_throwVelocity" (m/s, world axes, default
/// (0, 2, 1)), "m_tumble" (rad/s about world axes, default (-4, 0, 0): a forward somersault).
class Ragdoll final : public Engine::Component {
public:
    /// The bones: the Rigidbodies on the direct children, in order. Transient.
    std::vector<Engine::Rigidbody*> Bones() const;
    /// Poses the bones from m_pose and sets their velocities (what activation does).
    void Throw();

    static void Reflect(Engine::TypeBuilder<Ragdoll>& t);

protected:
    void OnEnable() override;

private:
    Engine::Handle<Engine::Transform> m_pose;
    Engine::Handle<Engine::Rigidbody> m_velocitySource;
    glm::vec3 m_throwVelocity{0.0f, 2.0f, 1.0f};
    glm::vec3 m_tumble{-4.0f, 0.0f, 0.0f};
};

}  // namespace Game
