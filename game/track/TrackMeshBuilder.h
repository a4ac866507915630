#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/render/Mesh.h"

namespace Game {

/// Collects flat-shaded, vertex-coloured faces into one mesh (one draw call for many pieces). Every face
/// gets its own vertices so its normal is its own; the winding follows the engine's rule (front faces
/// wind so that (b - a) x (c - a) points along the outward normal).
class TrackMeshBuilder {
public:
    TrackMeshBuilder() = default;
    /// A builder that takes no faces (`keep` false): for the shapes of a call whose other outputs are
    /// wanted while this one's mesh is built later, or never.
    explicit TrackMeshBuilder(bool keep) : m_keep(keep) {}

    /// A quad a-b-c-d (in order round its edge) facing `outward`. Colour alpha is the vertex-animation
    /// weight where the mesh sways (0 keeps a vertex still).
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward,
              const Engine::Color& color);
    /// An axis-aligned box from its centre and full size, every face in `color`; `top` colours the top face.
    void Box(const glm::vec3& center, const glm::vec3& size, const Engine::Color& color);
    void Box(const glm::vec3& center, const glm::vec3& size, const Engine::Color& color, const Engine::Color& top);
    /// A pyramid-like cone of `sides` faces from a base circle of `radius` at `base` to an apex `height` above.
    void Cone(const glm::vec3& base, float radius, float height, int sides, const Engine::Color& color);

    bool Empty() const { return m_positions.empty(); }
    /// The mesh so far (normals, colours, channel-3 coordinates of zero for the vertex-animation offset).
    std::shared_ptr<Engine::Mesh> Finish(const std::string& name) const;

    /// Vertex positions and triangle indices (for a collider).
    const std::vector<glm::vec3>& Positions() const { return m_positions; }
    const std::vector<int>& Indices() const { return m_indices; }

private:
    bool m_keep = true;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec3> m_normals;
    std::vector<Engine::Color> m_colors;
    std::vector<int> m_indices;
};

}  // namespace Game
