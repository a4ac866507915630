/*
 * Generates the vertex and index lists of the built-in shapes and wraps them in meshes.
 * CreateMesh() picks a Build function, which appends to an empty Builder; Finish() then orients
 * the triangles by their normals and hands the lists to a new Mesh, so the Build functions needn't
 * care about winding. SharedMesh() caches one such mesh per shape, and CreatePrimitive() puts it
 * on a new object.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

/// Vertex lists under construction; Finish() fixes the winding and fills the mesh.
struct Builder {
    // Add() grows these three lists in step, so one index addresses a vertex's position, normal
    // and texture coordinate.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<int> indices;

    int Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // Splits the quad along a-c. The corners must follow its outline, in either direction, or the
    // two triangles would overlap.
    void QuadIndices(int a, int b, int c, int d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    std::shared_ptr<Mesh> Finish(const std::string& name)
    {
        // Front faces wind clockwise seen from outside: (b - a) x (c - a) must agree with the normals.
        // Degenerate triangles (at the poles) keep their order.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const auto a = static_cast<std::size_t>(indices[i]), b = static_cast<std::size_t>(indices[i + 1]),
                       c = static_cast<std::size_t>(indices[i + 2]);
            const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            // Swapping two corners reverses the winding. The cube's -Z face starts with edges (1,
            // 0, 0) and (1, 1, 0), whose cross product is (0, 0, 1); against the summed normals
            // (0, 0, -3) the dot product is -3, so b and c change places.
            if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(0, uvs);
        mesh->SetTriangles(std::move(indices), 0);
        return mesh;
    }
};

void BuildCube(Builder& b)
{
    // Each face: its outward normal and two in-plane axes.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
    }};
    // Faces share no vertices, since each corner needs a different normal per face: 6 x 4 = 24
    // vertices and 12 triangles.
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * 0.5f;
        const int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.QuadIndices(i0, i1, i2, i3);
    }
}

/// A sphere-like surface of latitude rings; `stretch` moves the upper half up and the lower half down
/// (a capsule), duplicating the equator so that the straight part has its own band.
void BuildRings(Builder& b, float radius, float stretch, int segments, int rings)
{
    const bool capsule = stretch > 0.0f;
    std::vector<std::pair<float, float>> rows;  // (polar angle, vertical offset)
    for (int r = 0; r <= rings; ++r) {
        const float theta = Pi * static_cast<float>(r) / static_cast<float>(rings);
        // Needs an even ring count, so that the middle row lies on the equator. With 12 rings, r =
        // 6 gives theta = Pi / 2, and a capsule gets that row twice, at +stretch and -stretch: 14
        // rows against a sphere's 13.
        if (capsule && r == rings / 2) {
            rows.emplace_back(theta, stretch);
            rows.emplace_back(theta, -stretch);
        } else {
            rows.emplace_back(theta, capsule ? (r < rings / 2 ? stretch : -stretch) : 0.0f);
        }
    }
    // Full height, which maps y to a texture v from 0 to 1. For the capsule it is 2 x (0.5 + 0.5)
    // = 2, so the equator rows at y = 0.5 and -0.5 get v = 0.75 and 0.25.
    const float height = 2.0f * (radius + stretch);
    // The first and last columns coincide in space but carry u = 0 and u = 1; with a single shared
    // column the last segment would run the texture backwards.
    const int columns = segments + 1;
    for (const auto& [theta, offset] : rows) {
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
            b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), 0.5f + p.y / height});
        }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // a is in row r and c right below it in the next row. With 21 columns, r = 2 and s = 3
            // give a = 45 and c = 66. Counting starts at 0, so the Builder must be empty on entry.
            const int a = static_cast<int>(r) * columns + s, c = a + columns;
            b.QuadIndices(a, a + 1, c + 1, c);
        }
    }
}

void BuildCylinder(Builder& b, int segments)
{
    const float radius = 0.5f, half = 1.0f;
    const int columns = segments + 1;
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * radius + glm::vec3(0, y, 0), n, {static_cast<float>(s) / static_cast<float>(segments), ring == 0 ? 1.0f : 0.0f});
        }
    }
    // The top ring holds indices 0 to segments and the bottom ring follows at columns, which
    // relies on the sides being added before the caps.
    for (int s = 0; s < segments; ++s) b.QuadIndices(s, s + 1, columns + s + 1, columns + s);
    // Caps repeat the rim because their normals point along Y, not outwards. With 20 segments the
    // sides use 0 to 41, the first cap has its centre at 42 and its rim at 43 to 63, and the
    // second centre is 64.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? half : -half;
        const glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        const int first = centre + 1;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            b.Add({std::cos(phi) * radius, y, std::sin(phi) * radius}, n, {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
}

void BuildPlane(Builder& b)
{
    const int cells = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            // The cast keeps the division from truncating to whole numbers: x = 3 gives u = 0.3
            // and a position of -2.
            const float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            b.Add({u * 10.0f - 5.0f, 0, v * 10.0f - 5.0f}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // A row has cells + 1 = 11 vertices, so z = 2 and x = 3 give a = 25 and c = 36.
            const int a = z * (cells + 1) + x, c = a + cells + 1;
            b.QuadIndices(a, a + 1, c + 1, c);
        }
    }
}

void BuildQuad(Builder& b)
{
    const glm::vec3 n(0, 0, -1);
    const int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadIndices(i0, i1, i2, i3);
}

}  // namespace

std::string Primitives::Name(PrimitiveType type)
{
    for (const auto& [value, name] : EnumTraits<PrimitiveType>::Values)
        if (value == type) return std::string(name);
    return "Primitive";
}

std::shared_ptr<Mesh> Primitives::CreateMesh(PrimitiveType type)
{
    Builder b;
    // A value outside the enum matches no case and yields a mesh with no vertices, named
    // "Primitive".
    switch (type) {
    case PrimitiveType::Sphere: BuildRings(b, 0.5f, 0.0f, 20, 12); break;
    case PrimitiveType::Capsule: BuildRings(b, 0.5f, 0.5f, 20, 12); break;
    case PrimitiveType::Cylinder: BuildCylinder(b, 20); break;
    case PrimitiveType::Cube: BuildCube(b); break;
    case PrimitiveType::Plane: BuildPlane(b); break;
    case PrimitiveType::Quad: BuildQuad(b); break;
    }
    return b.Finish(Name(type));
}

std::shared_ptr<Mesh> Primitives::SharedMesh(PrimitiveType type)
{
    // Indexed by the enum's value, so a new shape needs a larger array as well as a case in
    // CreateMesh(). The slots hold references, which keeps a mesh alive when no object uses it.
    static std::array<std::shared_ptr<Mesh>, 6> shared;
    auto& slot = shared[static_cast<std::size_t>(type)];
    if (!slot) slot = CreateMesh(type);
    return slot;
}

GameObject* Primitives::CreatePrimitive(World& world, PrimitiveType type, GameObject* parent)
{
    GameObject* object = world.CreateGameObject(Name(type), parent);
    // Assigned as shared, so GetMesh() on this object copies before handing out a mesh to edit and
    // the cached one stays as built.
    object->AddComponent<MeshFilter>()->SetSharedMesh(SharedMesh(type));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return object;
}

}  // namespace Engine
