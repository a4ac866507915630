#pragma once

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {
class Camera;
}

namespace Game {

/// Moves the main camera for feel after the camera rig has placed it, and puts it back at the start
/// of the next frame's update, so the rig (and anything else) never sees the offset:
/// - a shake: Shake(strength, seconds) jolts the camera by up to `strength` metres, fading to nothing
///   over `seconds` of unscaled time (a new shake replaces a weaker one);
/// - a speed cue: SetSpeedCue(share) widens the field of view by up to m_maxWidening degrees, eased
///   toward share (0..1) over a quarter of a second.
/// Must be added after the camera rig system (AddFeelSystems does).
class CameraFeel final : public Engine::IWorldSystem {
public:
    /// Degrees the field of view widens at a speed cue of 1.
    static constexpr float MaxWidening = 8.0f;

    void Shake(float strength, float seconds);
    /// 0: none; 1: the full widening.
    void SetSpeedCue(float share);
    /// The shake's strength now (metres), 0 when calm.
    float ShakeStrength() const;
    /// Degrees added to the field of view this frame.
    float Widening() const { return m_widening; }
    /// The offset applied to the camera this frame.
    glm::vec3 Offset() const { return m_offset; }

    void OnUpdate(Engine::World& world) override;
    void OnLateUpdate(Engine::World& world) override;
    void OnSceneUnloading(Engine::World& world) override;

private:
    void Restore();

    float m_shakeStrength = 0.0f;
    float m_shakeSeconds = 0.0f;
    float m_shakeLeft = 0.0f;
    float m_speedCue = 0.0f;
    float m_widening = 0.0f;
    float m_phase = 0.0f;
    glm::vec3 m_offset{0.0f};
    float m_fovAdded = 0.0f;
    Engine::Handle<Engine::Camera> m_camera;
};

}  // namespace Game
