/*
 * Builds meshes from flat faces: boxes and cones are broken down into Quad calls, and Quad alone
 * appends to the vertex and index arrays. The position, normal and colour arrays grow in step, so
 * one index addresses all three. Finish fills a new mesh from them and leaves the builder
 * unchanged, so more faces can be added afterwards.
 */
#include "game/track/TrackMeshBuilder.h"

#include <cmath>
#include <numbers>

namespace Game {

void TrackMeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                            const glm::vec3& outward, const Engine::Color& color)
{
    // Stopping here keeps all the arrays empty, so Box and Cone need no check of their own.
    if (!m_keep) return;
    const int first = static_cast<int>(m_positions.size());
    // Normalising a zero vector would give NaN, so such a face points up instead.
    const glm::vec3 n = glm::length(outward) > 0.0f ? glm::normalize(outward) : glm::vec3(0, 1, 0);
    for (const glm::vec3& p : {a, b, c, d}) {
        m_positions.push_back(p);
        m_normals.push_back(n);
        m_colors.push_back(color);
    }
    // Corners may run either way round the face: if the triangle's own normal points against n,
    // swapping two indices turns it. A triangle without area, such as the second half of a cone's
    // face, gives 0 and is left as it is.
    auto triangle = [&](int i, int j, int k) {
        const glm::vec3 face = glm::cross(m_positions[first + j] - m_positions[first + i], m_positions[first + k] - m_positions[first + i]);
        if (glm::dot(face, n) < 0.0f) std::swap(j, k);
        m_indices.insert(m_indices.end(), {first + i, first + j, first + k});
    };
    triangle(0, 1, 2);
    triangle(0, 2, 3);
}

void TrackMeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const Engine::Color& color)
{
    Box(center, size, color, color);
}

void TrackMeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const Engine::Color& color, const Engine::Color& top)
{
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lo = center - h, hi = center + h;
    // Corners named by x (l/r), y (b/t), z (n/f).
    const glm::vec3 lbn{lo.x, lo.y, lo.z}, rbn{hi.x, lo.y, lo.z}, ltn{lo.x, hi.y, lo.z}, rtn{hi.x, hi.y, lo.z};
    const glm::vec3 lbf{lo.x, lo.y, hi.z}, rbf{hi.x, lo.y, hi.z}, ltf{lo.x, hi.y, hi.z}, rtf{hi.x, hi.y, hi.z};
    Quad(ltn, rtn, rtf, ltf, {0, 1, 0}, top);
    Quad(lbn, rbn, rbf, lbf, {0, -1, 0}, color);
    Quad(lbn, rbn, rtn, ltn, {0, 0, -1}, color);
    Quad(lbf, rbf, rtf, ltf, {0, 0, 1}, color);
    Quad(lbn, lbf, ltf, ltn, {-1, 0, 0}, color);
    Quad(rbn, rbf, rtf, rtn, {1, 0, 0}, color);
}

// Only the sides are built; the base stays open. The height must not be 0, because the normal
// divides by it, and zero sides add nothing.
void TrackMeshBuilder::Cone(const glm::vec3& base, float radius, float height, int sides, const Engine::Color& color)
{
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = base + radius * glm::vec3(std::cos(a0), 0, std::sin(a0));
        const glm::vec3 p1 = base + radius * glm::vec3(std::cos(a1), 0, std::sin(a1));
        const glm::vec3 mid = (p0 + p1) * 0.5f - base;
        // Tilts the normal up by radius / height for each unit outward. With radius 1 and height 2
        // that is about 0.5 up for 1 out, square to a side that climbs 2 while moving in 1.
        const glm::vec3 outward = glm::normalize(glm::vec3(mid.x, radius * radius / height, mid.z));
        // A degenerate quad whose last two corners meet at the apex: one triangle with the face's normal.
        Quad(p0, p1, apex, apex, outward, color);
    }
}

std::shared_ptr<Engine::Mesh> TrackMeshBuilder::Finish(const std::string& name) const
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(m_positions);
    mesh->SetNormals(m_normals);
    mesh->SetColors(m_colors);
    mesh->SetUVs(3, std::vector<glm::vec4>(m_positions.size(), glm::vec4(0.0f)));
    mesh->SetTriangles(m_indices, 0);
    return mesh;
}

}  // namespace Game
