#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Game {

class Wheel;

/// The rider thrown off as a physics rag doll: the model a vehicle's defeat shows in place of the rider
/// (the vehicle's m_ragdollModel). Its children are the bones, laid out flat, each with a Rigidbody, a
/// collider and a joint (ConfigurableJoint, HingeJoint) to its parent bone.
///
/// Every time its object becomes active it throws the bones: each bone takes the world pose of the
/// object of the same name under m_pose (the riding character as it stood at that moment; bones with no
/// namesake keep theirs), and the body as a whole takes the velocity of m_velocitySource (the vehicle's
/// wheel body) plus m_throwVelocity, turning at m_tumble about its centre of mass (each bone moves as a
/// point of one rigid body would). From there physics alone moves them.
/// A rag doll still parented to a moving vehicle when it is shown is first detached (keeping its world
/// placement), so that it is left behind.
///
/// The vehicle's model can go down with it: m_wreck (optional), from the throw on, turns by m_wreckTurn
/// (Euler degrees added to its local rotation) and sinks by m_wreckDrop metres (its parent's axes) over
/// m_wreckTime seconds of scaled time, speeding up as a fall does: a bike that ends on its side. The
/// vehicle's m_stopWheel (optional) is stopped at the throw, so that the wreck slides to a halt rather
/// than driving on.
///
/// Content: "m_pose", "m_velocitySource" (both optional), "m_throwVelocity" (m/s, world axes, default
/// (0, 2, 1)), "m_tumble" (rad/s about world axes, default (-4, 0, 0): a forward somersault), "m_wreck",
/// "m_stopWheel", "m_wreckTurn" (default (0, 0, 0)), "m_wreckDrop" (default 0), "m_wreckTime" (default 0.5).
class Ragdoll final : public Engine::Component {
public:
    /// The bones: the Rigidbodies on the direct children, in order. Transient.
    std::vector<Engine::Rigidbody*> Bones() const;
    /// The velocity added to m_velocitySource's at the throw (m/s, world axes).
    glm::vec3 ThrowVelocity() const { return m_throwVelocity; }
    /// Poses the bones from m_pose and sets their velocities (what activation does).
    void Throw();

    static void Reflect(Engine::TypeBuilder<Ragdoll>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Handle<Engine::Transform> m_pose;
    Engine::Handle<Engine::Rigidbody> m_velocitySource;
    glm::vec3 m_throwVelocity{0.0f, 2.0f, 1.0f};
    glm::vec3 m_tumble{-4.0f, 0.0f, 0.0f};
    Engine::Handle<Engine::Transform> m_wreck;
    Engine::Handle<Wheel> m_stopWheel;
    glm::vec3 m_wreckTurn{0.0f};
    float m_wreckDrop = 0.0f;
    float m_wreckTime = 0.5f;
    // The wreck's fall: its pose at the throw and the time since (negative: not falling).
    glm::vec3 m_wreckStartPosition{0.0f};
    glm::quat m_wreckStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_wreckClock = -1.0f;
};

}  // namespace Game
