/*
 * Keeps a list of particles on the CPU and turns it into one mesh of quads. Awake sets up the
 * generator, mesh and renderer; after that Update ages, moves and spawns through Simulate, and
 * LateUpdate draws the same list through BuildMesh. m_particles stays in spawn order, oldest
 * first, which is why both places that enforce the cap erase from the front. m_pending carries the
 * unspawned fraction of a particle between steps, and m_meshEmpty remembers that the mesh already
 * has no quads, so idle systems do no work.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

Color Mix(const Color& a, const Color& b, float t)
{
    return Color(a.ToVec4() + (b.ToVec4() - a.ToVec4()) * t);
}

/// A unit vector within `spreadDegrees` of `axis` (uniform over the cone's cap), from two numbers in [0, 1).
glm::vec3 InCone(const glm::vec3& axis, float spreadDegrees, float u, float v)
{
    const float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
    // Equal steps in z cut equal areas from a sphere, so an even u gives an even spread over the
    // cap. With 60 degrees cosMax is 0.5, and u = 0.5 gives z = 0.75.
    const float z = 1.0f - u * (1.0f - cosMax);
    // Rounding can take 1 - z * z just below zero, and the square root would then be NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = v * glm::two_pi<float>();
    // A zero axis can't be normalized, so it falls back to straight up.
    const glm::vec3 w = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // The helper must not be parallel to w, or the cross product below would be zero and its
    // normalization NaN.
    const glm::vec3 helper = std::fabs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 a = glm::normalize(glm::cross(helper, w));
    const glm::vec3 b = glm::cross(w, a);
    return w * z + (a * std::cos(phi) + b * std::sin(phi)) * r;
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t)
{
    // Each string is the key content uses for the field, so renaming one breaks existing content.
    // Run-time state such as m_particles and m_random is left out.
    t.Field("m_emitting", &ParticleSystem::m_emitting)
        .Field("m_rate", &ParticleSystem::m_rate)
        .Field("m_maxParticles", &ParticleSystem::m_maxParticles)
        .Field("m_lifetimeMin", &ParticleSystem::m_lifetimeMin)
        .Field("m_lifetimeMax", &ParticleSystem::m_lifetimeMax)
        .Field("m_speedMin", &ParticleSystem::m_speedMin)
        .Field("m_speedMax", &ParticleSystem::m_speedMax)
        .Field("m_direction", &ParticleSystem::m_direction)
        .Field("m_spread", &ParticleSystem::m_spread)
        .Field("m_radius", &ParticleSystem::m_radius)
        .Field("m_gravity", &ParticleSystem::m_gravity)
        .Field("m_drag", &ParticleSystem::m_drag)
        .Field("m_size", &ParticleSystem::m_size)
        .Field("m_endSize", &ParticleSystem::m_endSize)
        .Field("m_spin", &ParticleSystem::m_spin)
        .Field("m_color", &ParticleSystem::m_color)
        .Field("m_endColor", &ParticleSystem::m_endColor)
        .Field("m_palette", &ParticleSystem::m_palette)
        .Field("m_additive", &ParticleSystem::m_additive)
        .Field("m_square", &ParticleSystem::m_square)
        .Field("m_unscaledTime", &ParticleSystem::m_unscaledTime)
        .Field("m_seed", &ParticleSystem::m_seed);
}

void ParticleSystem::Awake()
{
    // Unsigned multiplication wraps and spreads neighbouring seeds far apart. The + 1 gives seed 0
    // a state of 1, since xorshift can never leave a state of 0.
    m_random = static_cast<std::uint32_t>(m_seed) * 2654435761u + 1u;
    // Content can hold a negative cap, which the cast below would turn into an enormous
    // reservation.
    m_maxParticles = std::max(0, m_maxParticles);
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = GetGameObject().AddComponent<MeshFilter>();
    m_mesh = std::make_shared<Mesh>();
    m_mesh->SetName(GetGameObject().Name() + " particles");
    filter->SetSharedMesh(m_mesh);
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject().AddComponent<MeshRenderer>();
    // Materials already on the renderer are kept, so m_additive matters only when the system makes
    // its own, and it is read just this once.
    if (renderer->SharedMaterials().empty()) {
        m_material = std::make_shared<Material>(Shader::Find("Particle"));
        m_material->SetName("Particle");
        m_material->SetInt("_SrcBlend", 5);
        m_material->SetInt("_DstBlend", m_additive ? 1 : 10);
        renderer->SetSharedMaterial(m_material);
    }
}

void ParticleSystem::SetMaxParticles(int count)
{
    m_maxParticles = std::max(0, count);
    // Keeps the newest particles: with 200 alive and a count of 50, the first 150 are erased.
    if (m_particles.size() > static_cast<std::size_t>(m_maxParticles))
        m_particles.erase(m_particles.begin(), m_particles.end() - m_maxParticles);
}

float ParticleSystem::Random01()
{
    // xorshift32: the system's own numbers, so effects never move the game's random sequence.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits fit a float exactly, so the result is at most 16777215 / 16777216 and never
    // reaches 1.
    return static_cast<float>(m_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn()
{
    if (m_maxParticles <= 0) return;
    // Makes room by dropping the oldest, so Emit(5) with a cap of 3 leaves the last three spawned.
    if (m_particles.size() >= static_cast<std::size_t>(m_maxParticles)) m_particles.erase(m_particles.begin());
    const Transform& t = GetTransform();
    Particle p;
    const glm::vec3 direction = InCone(t.TransformDirection(m_direction), m_spread, Random01(), Random01());
    p.position = t.Position();
    // A spread of 180 degrees covers the whole sphere. The cube root fills the ball evenly by
    // volume: a draw of 0.125 lands at half the radius, the inner half holding an eighth of the
    // volume.
    if (m_radius > 0.0f) p.position += InCone({0, 1, 0}, 180.0f, Random01(), Random01()) * (m_radius * std::cbrt(Random01()));
    p.velocity = direction * (m_speedMin + (m_speedMax - m_speedMin) * Random01());
    // The floor keeps BuildMesh from dividing the age by zero.
    p.lifetime = std::max(1e-3f, m_lifetimeMin + (m_lifetimeMax - m_lifetimeMin) * Random01());
    // The draw scales to an index, held to the last entry: four colours and a draw of 0.6 give
    // 2.4, so entry 2.
    p.color = m_palette.empty() ? m_color : m_palette[std::min(m_palette.size() - 1, static_cast<std::size_t>(Random01() * m_palette.size()))];
    p.angle = Random01() * 360.0f;
    // Maps the draw to -1..1, so particles turn either way.
    p.spin = (Random01() * 2.0f - 1.0f) * m_spin;
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Clear()
{
    m_particles.clear();
    // Also forgets the fraction owed, so later emission starts from nothing.
    m_pending = 0.0f;
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0.0f) return;
    // Exponential decay makes drag independent of the frame rate: two half steps multiply to the
    // same factor as one full step.
    const float slow = m_drag > 0.0f ? std::exp(-m_drag * seconds) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += seconds;
        // Velocity changes first and the position then uses the new value; swapping the two lines
        // changes the paths.
        p.velocity = p.velocity * slow + m_gravity * seconds;
        p.position += p.velocity * seconds;
        p.angle += p.spin * seconds;
    }
    // The dead go before emission, so they don't take up room under the cap and push out live
    // particles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_emitting && m_rate > 0.0f) {
        // At a rate of 10, a step of 0.25 s makes 2.5: two spawn and 0.5 stays. The next such step
        // reaches 3 and spawns three.
        m_pending += m_rate * seconds;
        const int count = static_cast<int>(m_pending);
        m_pending -= static_cast<float>(count);
        Emit(count);
    }
}

void ParticleSystem::Update() { Simulate(m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::LateUpdate()
{
    // Nothing to face the camera with: skip looking the camera up (a scene-wide search).
    if (!m_mesh || (m_particles.empty() && m_meshEmpty)) return;
    const Camera* camera = Camera::Main();
    // Without a main camera the quads lie in the world's XY plane.
    BuildMesh(camera ? camera->GetTransform().Rotation() : glm::quat(1, 0, 0, 0));
}

// The mesh is not touched here. If it still holds quads, m_meshEmpty is false and the next build
// empties it.
void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::BuildMesh(const glm::quat& view)
{
    // Repeats LateUpdate's test because this method can be called directly. After the last
    // particle dies one more build passes, which clears the old quads.
    if (!m_mesh || (m_particles.empty() && m_meshEmpty)) return;
    const std::size_t n = m_particles.size();
    std::vector<glm::vec3> vertices(n * 4);
    std::vector<Color> colors(n * 4);
    std::vector<glm::vec4> uvs(n * 4);
    std::vector<int> triangles(n * 6);
    // Particles are in world space but the mesh is stored in the object's local space.
    const glm::mat4 toLocal = GetTransform().WorldToLocalMatrix();
    const glm::vec3 right = view * glm::vec3(1, 0, 0);
    const glm::vec3 up = view * glm::vec3(0, 1, 0);
    const float square = m_square ? 1.0f : 0.0f;
    static constexpr glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = m_particles[i];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the edge length, as the corners run from -1 to 1. With m_size 0.2, m_endSize 3 and
        // t = 0.5 it is 0.2.
        const float half = 0.5f * m_size * (1.0f + (m_endSize - 1.0f) * t);
        // Palette particles keep their own hue and take only the end colour's alpha.
        const Color end = m_palette.empty() ? m_endColor : Color(p.color.r, p.color.g, p.color.b, m_endColor.a);
        const Color color = Mix(p.color, end, t);
        const float c = std::cos(glm::radians(p.angle)), s = std::sin(glm::radians(p.angle));
        const glm::vec3 centre = glm::vec3(toLocal * glm::vec4(p.position, 1.0f));
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 q = corners[k];
            const glm::vec2 turned(q.x * c - q.y * s, q.x * s + q.y * c);
            const glm::vec3 world = p.position + (right * turned.x + up * turned.y) * half;
            // A w of 0 leaves out the matrix's translation, which centre already contains.
            vertices[i * 4 + k] = centre + glm::vec3(toLocal * glm::vec4(world - p.position, 0.0f));
            colors[i * 4 + k] = color;
            // The third component passes m_square to the shader with each vertex.
            uvs[i * 4 + k] = {(q.x + 1.0f) * 0.5f, (q.y + 1.0f) * 0.5f, square, 0.0f};
        }
        // Clockwise seen from the camera: the engine's front faces (both are drawn anyway).
        const int v = static_cast<int>(i * 4);
        const int quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(std::begin(quad), std::end(quad), triangles.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    // The old indices go first, because the new vertex array may be shorter than they reach.
    m_mesh->SetTriangles({}, 0, false);
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetColors(std::move(colors));
    m_mesh->SetUVs(0, std::move(uvs));
    m_mesh->SetTriangles(std::move(triangles), 0, true);
    m_meshEmpty = n == 0;
}

}  // namespace Engine
