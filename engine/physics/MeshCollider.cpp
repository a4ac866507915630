/*
 * Makes Bullet shapes from a vertex list, either a convex hull or a triangle mesh, with the scale
 * baked into the points. Both setters ask for a rebuild through Changed(), since a built shape
 * holds scaled copies of the vertices. CreateShape returns nullptr when nothing is left to collide
 * with.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/reflect/ContentReport.h"

namespace Engine {

using PhysicsMath::ToBullet;

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t)
{
    t.Base<Collider>()
        .Field("m_vertices", &MeshCollider::m_vertices)
        .Field("m_triangles", &MeshCollider::m_triangles)
        .Field("m_convex", &MeshCollider::m_convex);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles)
{
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    Changed();
}

void MeshCollider::SetConvex(bool convex)
{
    m_convex = convex;
    Changed();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale)
{
    if (m_convex) {
        if (m_vertices.empty()) return nullptr;
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& v : m_vertices) hull->addPoint(ToBullet(v * scale), false);
        // The points were added without updating the bounds, so this single pass has to follow
        // them.
        hull->recalcLocalAabb();
        return hull;
    }

    auto mesh = std::make_unique<btTriangleMesh>();
    const int count = static_cast<int>(m_vertices.size());
    int skipped = 0;
    // One or two leftover indices are ignored: 7 indices give triangles at 0 and 3.
    for (std::size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        const int a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(ToBullet(m_vertices[a] * scale), ToBullet(m_vertices[b] * scale), ToBullet(m_vertices[c] * scale));
    }
    if (skipped > 0)
        Log::Warning(ContentText("{} skipped {} of {} triangles: indices outside its {} vertices", ComponentPlace(*this), skipped,
                                 m_triangles.size() / 3, count));
    if (mesh->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape refers to the mesh without owning it, so the collider keeps the mesh alive.
    m_mesh = std::move(mesh);
    return shape;
}

// Uses the bounding box of the vertices, an upper estimate: spans of 2, 1 and 3 give 6, a flat
// axis-aligned mesh 0. Taking min and max after scaling keeps the spans from going negative under
// a mirrored scale.
float MeshCollider::Volume(const glm::vec3& scale) const
{
    if (m_vertices.empty()) return 0.0f;
    glm::vec3 low = m_vertices.front() * scale, high = low;
    for (const glm::vec3& v : m_vertices) {
        low = glm::min(low, v * scale);
        high = glm::max(high, v * scale);
    }
    const glm::vec3 size = high - low;
    return size.x * size.y * size.z;
}

}  // namespace Engine
