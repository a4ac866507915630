#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

class Mesh;
class Material;

/// Small bright things that fly, fade and fall: dust, sparks, confetti. Particles live in world space
/// (moving the object moves where new ones start, not the old ones) and are drawn by the renderer as
/// one mesh of camera-facing quads on this object's MeshFilter and MeshRenderer, which the system adds
/// with the "Particle" shader's additive or alpha material when the object has none.
///
/// Each particle starts at the object's position within m_radius, moving along the object's m_direction
/// (local) within m_spread degrees at a speed in [m_speedMin, m_speedMax], lives a lifetime in
/// [m_lifetimeMin, m_lifetimeMax] seconds, is pulled by m_gravity (m/s², world) and slowed by m_drag
/// (per second), spins by m_spin degrees per second at most, and goes from m_size to m_size x
/// m_endSize and from its start colour (m_color, or one of m_palette picked at random) to m_endColor
/// (a palette particle keeps its hue and takes only m_endColor's alpha).
/// Particles are soft round spots, or flat squares with m_square (confetti). It emits m_rate
/// particles per second while emitting, and Emit(n) bursts. At most m_maxParticles live at once; a
/// burst past that drops the oldest.
///
/// Time: scaled game time, or unscaled with m_unscaledTime (interface effects under a paused game).
/// Randomness comes from the system's own generator (seeded by m_seed), never the game's, so effects
/// don't change a replayed ride. Simulated in the per-frame hook; the mesh is built in the late frame,
/// facing the main camera.
///
/// Content: {"type": "ParticleSystem", "m_emitting": false, "m_rate": 0, "m_maxParticles": 200,
/// "m_lifetimeMin": 0.5, "m_lifetimeMax": 1, "m_speedMin": 1, "m_speedMax": 2, "m_direction": [0,1,0],
/// "m_spread": 30, "m_radius": 0, "m_gravity": [0,0,0], "m_drag": 0, "m_size": 0.2, "m_endSize": 1,
/// "m_spin": 0, "m_color": [1,1,1,1], "m_endColor": [1,1,1,0], "m_palette": [], "m_additive": false,
/// "m_square": false, "m_unscaledTime": false, "m_seed": 1}.
class ParticleSystem final : public Component {
public:
    /// One live particle (transient: the list changes every frame).
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        Color color{1, 1, 1, 1};
        float age = 0.0f;
        float lifetime = 1.0f;
        float angle = 0.0f;
        float spin = 0.0f;
    };

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    /// Starts `count` particles at once.
    void Emit(int count);
    /// Starts or stops the continuous emission at m_rate (live particles play out).
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    bool IsEmitting() const { return m_emitting; }
    /// Particles per second while emitting; 0 or more.
    void SetRate(float perSecond) { m_rate = perSecond < 0.0f ? 0.0f : perSecond; }
    float Rate() const { return m_rate; }
    /// Removes every live particle.
    void Clear();
    /// Moves the particles on by `seconds` (the per-frame hook calls it with the frame's delta).
    void Simulate(float seconds);
    /// Rebuilds the drawn mesh with quads facing `view` (a camera's rotation); the late-frame hook calls it.
    void BuildMesh(const glm::quat& view);

    const std::vector<Particle>& Particles() const { return m_particles; }
    std::size_t ParticleCount() const { return m_particles.size(); }
    int MaxParticles() const { return m_maxParticles; }
    /// The most particles alive at once (0 or more); the oldest beyond it go.
    void SetMaxParticles(int count);
    /// The mesh the renderer draws (null before the first enable).
    const std::shared_ptr<Mesh>& DrawnMesh() const { return m_mesh; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    float Random01();
    void Spawn();

    bool m_emitting = false;
    float m_rate = 0.0f;
    int m_maxParticles = 200;
    float m_lifetimeMin = 0.5f;
    float m_lifetimeMax = 1.0f;
    float m_speedMin = 1.0f;
    float m_speedMax = 2.0f;
    glm::vec3 m_direction{0.0f, 1.0f, 0.0f};
    float m_spread = 30.0f;
    float m_radius = 0.0f;
    glm::vec3 m_gravity{0.0f};
    float m_drag = 0.0f;
    float m_size = 0.2f;
    float m_endSize = 1.0f;
    float m_spin = 0.0f;
    Color m_color{1, 1, 1, 1};
    Color m_endColor{1, 1, 1, 0};
    std::vector<Color> m_palette;
    bool m_additive = false;
    bool m_square = false;
    bool m_unscaledTime = false;
    int m_seed = 1;

    std::vector<Particle> m_particles;
    float m_pending = 0.0f;
    std::uint32_t m_random = 0;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    bool m_meshEmpty = true;
};

}  // namespace Engine
