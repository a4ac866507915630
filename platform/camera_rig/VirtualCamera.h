#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Orvik::CameraRig {

/// A camera placement that the CameraBrain can give the view to. Every late frame (after LateUpdate)
/// a live camera (enabled, object active) moves its own object: to the follow target's world position
/// plus the follow offset (world axes), and turns it to look at the look-at target's position plus the
/// look-at offset. Damping smooths both; right after each activation the camera jumps to its place.
/// Without a follow target it stays where it is; without a look-at target it keeps its rotation; a
/// destroyed target counts as none.
///
/// The brain shows the live camera of highest priority and, among equals, the one activated most
/// recently, so activating a camera object hands it the view (nothing needs deactivating).
///
/// Content: {"type": "VirtualCamera", "m_follow": {"ref": ...}, "m_lookAt": {"ref": ...},
/// "m_followOffset", "m_lookAtOffset", "m_followDamping", "m_lookAtDamping", "m_priority"}.
class VirtualCamera final : public Engine::Component {
public:
    /// What the camera follows, or nullptr.
    Engine::Transform* Follow() const { return m_follow.Get(); }
    /// Changes the follow target at run time (nullptr: stay put); the camera moves over with damping.
    void SetFollow(Engine::Transform* target) { m_follow = target; }
    /// What the camera looks at, or nullptr.
    Engine::Transform* LookAt() const { return m_lookAt.Get(); }
    /// Changes the look-at target at run time (nullptr: keep the rotation); the camera turns with damping.
    void SetLookAt(Engine::Transform* target) { m_lookAt = target; }

    /// Camera position relative to the follow target, in world axes (metres).
    glm::vec3 FollowOffset() const { return m_followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { m_followOffset = offset; }
    /// Aim point relative to the look-at target, in world axes (metres).
    glm::vec3 LookAtOffset() const { return m_lookAtOffset; }
    void SetLookAtOffset(const glm::vec3& offset) { m_lookAtOffset = offset; }
    /// Seconds of scaled time to close 99% of the gap to the follow position; 0 = rigid.
    float FollowDamping() const { return m_followDamping; }
    void SetFollowDamping(float seconds) { m_followDamping = seconds; }
    /// Seconds of scaled time to close 99% of the turn toward the aim point; 0 = rigid.
    float LookAtDamping() const { return m_lookAtDamping; }
    void SetLookAtDamping(float seconds) { m_lookAtDamping = seconds; }
    /// Higher priorities win the view before activation order is looked at.
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    /// Whether the camera can take the view: enabled, object active, not destroyed.
    bool IsLive() const { return IsActiveAndEnabled(); }
    /// Grows with every activation in the world; larger means more recently activated.
    std::uint64_t ActivationOrder() const { return m_activationOrder; }

    /// Fraction of a damped gap to close over `deltaTime` seconds (1 when `damping` is 0 or less).
    static float DampingFactor(float damping, float deltaTime);

    static void Reflect(Engine::TypeBuilder<VirtualCamera>& t)
    {
        t.Field("m_follow", &VirtualCamera::m_follow)
            .Field("m_lookAt", &VirtualCamera::m_lookAt)
            .Field("m_followOffset", &VirtualCamera::m_followOffset)
            .Field("m_lookAtOffset", &VirtualCamera::m_lookAtOffset)
            .Field("m_followDamping", &VirtualCamera::m_followDamping)
            .Field("m_lookAtDamping", &VirtualCamera::m_lookAtDamping)
            .Field("m_priority", &VirtualCamera::m_priority);
    }

protected:
    void OnEnable() override;

private:
    friend class CameraRigSystem;

    /// Moves and turns the camera toward its targets over `deltaTime` seconds.
    void UpdatePlacement(float deltaTime);

    Engine::Handle<Engine::Transform> m_follow;
    Engine::Handle<Engine::Transform> m_lookAt;
    glm::vec3 m_followOffset{0.0f, 0.0f, -10.0f};
    glm::vec3 m_lookAtOffset{0.0f};
    float m_followDamping = 1.0f;
    float m_lookAtDamping = 0.5f;
    int m_priority = 10;

    std::uint64_t m_activationOrder = 0;
    bool m_jump = true;
};

}  // namespace Orvik::CameraRig
