#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace Engine {

/// A triangle mesh in the object's local space (track pieces): static geometry, or carried by a
/// kinematic body. A dynamic body ignores a triangle mesh (with a warning) unless it is `Convex`, in
/// which case the convex hull of its vertices collides instead.
class MeshCollider final : public Collider {
public:
    /// Vertex positions in the object's local space (scaled with the object).
    const std::vector<glm::vec3>& Vertices() const { return m_vertices; }
    /// Three vertex indices per triangle.
    const std::vector<int>& Triangles() const { return m_triangles; }
    /// Replaces the mesh. Triangles whose indices fall outside `vertices` are skipped with a warning.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    /// Whether the collider is the convex hull of the vertices (usable on dynamic bodies).
    bool Convex() const { return m_convex; }
    void SetConvex(bool convex);

    MeshCollider();
    ~MeshCollider() override;

    static void Reflect(TypeBuilder<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;
    bool IsStaticOnly() const override { return !m_convex; }

private:
    std::vector<glm::vec3> m_vertices;
    std::vector<int> m_triangles;
    bool m_convex = false;
    std::unique_ptr<btTriangleMesh> m_mesh;
};

}  // namespace Engine
