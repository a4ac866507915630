/*
 * Holds editable geometry that may still be waiting in a source. Readers and setters of the data
 * call Resolve first, which pulls it in through ReadSource, while Clear and DeferTo drop what is
 * there without reading it. Changes to the arrays move the version through Touch, which tells the
 * GPU cache to upload again; setting or recalculating the bounds alone doesn't move it. The codec
 * at the end maps content references to meshes and writes a mesh back as a short description.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Primitives.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

const std::vector<glm::vec4>& EmptyUvs()
{
    static const std::vector<glm::vec4> empty;
    return empty;
}

bool ValidChannel(int channel) { return channel >= 0 && channel < Mesh::UvChannelCount; }

/// A source's data with a change applied to a copy of it.
class ModifiedSource final : public MeshSource {
public:
    ModifiedSource(std::shared_ptr<const MeshSource> base, std::function<void(Mesh&)> change)
        : m_base(std::move(base)), m_change(std::move(change))
    {
    }
    std::shared_ptr<const Mesh> Read() const override
    {
        const std::shared_ptr<const Mesh> data = m_base->Read();
        if (!data) return nullptr;
        // The source's mesh is const and may be shared, so the change runs on a copy. Meshes that
        // share this source each run the change when they read it, so it can run more than once.
        auto changed = std::make_shared<Mesh>(*data);
        m_change(*changed);
        return changed;
    }

private:
    std::shared_ptr<const MeshSource> m_base;
    std::function<void(Mesh&)> m_change;
};

}  // namespace

// The version isn't copied and starts at 0. Copying a mesh that still waits doesn't read it: both
// then hold the same source and read it separately.
Mesh::Mesh(const Mesh& source)
    : Object(),
      m_name(source.m_name),
      m_vertices(source.m_vertices),
      m_normals(source.m_normals),
      m_colors(source.m_colors),
      m_uvs(source.m_uvs),
      m_subMeshes(source.m_subMeshes),
      m_bounds(source.m_bounds),
      m_source(source.m_source)
{
}

void Mesh::DeferTo(std::shared_ptr<const MeshSource> source)
{
    // Clear comes first because it also resets m_source; the other way round the new source would
    // be lost.
    Clear();
    m_source = std::move(source);
}

void Mesh::Modify(std::function<void(Mesh&)> change)
{
    if (!m_source) {
        change(*this);
        return;
    }
    // Wraps the waiting source, so changes stack in call order: Modify(f) then Modify(g) reads the
    // base, runs f, then g. Whatever the callback captures must stay valid until the read, and a
    // name it sets is not taken over by ReadSource.
    auto source = std::make_shared<ModifiedSource>(std::move(m_source), std::move(change));
    DeferTo(std::move(source));
}

void Mesh::ReadSource() const
{
    const std::shared_ptr<const MeshSource> source = std::move(m_source);  // leaves the mesh not deferred
    const std::shared_ptr<const Mesh> from = source->Read();
    // A failed read is not tried again, since the source is already let go; the mesh keeps its
    // empty arrays.
    if (!from) return;
    // The mesh was made non-const; only its first read may be through a const reference.
    Mesh& self = const_cast<Mesh&>(*this);
    // Vertices() also makes `from` read its own source if it waits, so it has to run before m_uvs
    // and m_subMeshes are taken directly.
    self.m_vertices = from->Vertices();
    self.m_normals = from->Normals();
    self.m_colors = from->Colors();
    self.m_uvs = from->m_uvs;
    self.m_subMeshes = from->m_subMeshes;
    self.m_bounds = from->Bounds();
    self.Touch();
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices)
{
    // Reading first matters even though the vertices are replaced: a source left waiting would
    // overwrite the new ones at the next read. The other setters do the same.
    Resolve();
    m_vertices = std::move(vertices);
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals)
{
    Resolve();
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors)
{
    Resolve();
    m_colors = std::move(colors);
    Touch();
}

const std::vector<glm::vec4>& Mesh::UVs(int channel) const
{
    ENGINE_ASSERT(ValidChannel(channel), "texture-coordinate channels are 0 to 3");
    Resolve();
    return ValidChannel(channel) ? m_uvs[static_cast<std::size_t>(channel)] : EmptyUvs();
}

void Mesh::GetUVs(int channel, std::vector<glm::vec4>& out) const
{
    out = UVs(channel);
}

void Mesh::SetUVs(int channel, std::vector<glm::vec4> uvs)
{
    ENGINE_ASSERT(ValidChannel(channel), "texture-coordinate channels are 0 to 3");
    if (!ValidChannel(channel)) return;
    Resolve();
    m_uvs[static_cast<std::size_t>(channel)] = std::move(uvs);
    Touch();
}

void Mesh::SetUVs(int channel, const std::vector<glm::vec2>& uvs)
{
    std::vector<glm::vec4> wide;
    wide.reserve(uvs.size());
    for (const glm::vec2& uv : uvs) wide.emplace_back(uv, 0.0f, 0.0f);
    SetUVs(channel, std::move(wide));
}

void Mesh::SetUVs(int channel, const std::vector<glm::vec3>& uvs)
{
    std::vector<glm::vec4> wide;
    wide.reserve(uvs.size());
    for (const glm::vec3& uv : uvs) wide.emplace_back(uv, 0.0f);
    SetUVs(channel, std::move(wide));
}

void Mesh::SetSubMeshCount(int count)
{
    Resolve();
    m_subMeshes.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds)
{
    ENGINE_ASSERT(subMesh >= 0, "sub-mesh indices start at 0");
    if (subMesh < 0) return false;
    Resolve();
    if (triangles.size() % 3 != 0) {
        Log::Error(ContentText("Mesh \"{}\": {} triangle indices are not a whole number of triangles", m_name, triangles.size()));
        return false;
    }
    // With 4 vertices, indices 0 to 3 pass and 4 is refused, so the vertices have to be set before
    // the triangles. The checks run before any list is touched.
    for (int index : triangles) {
        if (index < 0 || index >= VertexCount()) {
            Log::Error(ContentText("Mesh \"{}\": triangle index {} is outside the {} vertices", m_name, index, VertexCount()));
            return false;
        }
    }
    if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    static const std::vector<int> empty;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return empty;  // SubMeshCount reads a waiting source
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::Triangles() const
{
    Resolve();
    std::vector<int> all;
    // The indices need no offset, since the sub-meshes share one vertex list.
    for (const auto& list : m_subMeshes) all.insert(all.end(), list.begin(), list.end());
    return all;
}

void Mesh::RecalculateBounds()
{
    Resolve();
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starts from a real vertex, not zero, which would pull the origin into the box: (1, 2, 3) and
    // (4, 0, 5) give (1, 0, 3) to (4, 2, 5).
    glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const glm::vec3& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals()
{
    Resolve();
    std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
    for (const auto& list : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[i + 1]),
                       c = static_cast<std::size_t>(list[i + 2]);
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points outward.
            const glm::vec3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex in no triangle, or only in triangles without area, has a zero sum and gets
        // straight up instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    m_normals = std::move(normals);
    Touch();
}

void Mesh::Clear()
{
    m_source = nullptr;  // nothing of the source would be kept
    m_vertices.clear();
    m_normals.clear();
    m_colors.clear();
    for (auto& channel : m_uvs) channel.clear();
    m_subMeshes.assign(1, {});
    m_bounds = {};
    Touch();
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(const nlohmann::json& v, std::shared_ptr<Mesh>& out, ReadContext& context)
{
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (v.is_object()) {
        if (auto it = v.find("primitive"); it != v.end()) {
            PrimitiveType type = PrimitiveType::Cube;
            FieldCodec<PrimitiveType>::Read(*it, type, context);
            out = Primitives::SharedMesh(type);
            return;
        }
        if (auto it = v.find("asset"); it != v.end() && it->is_string()) {
            out = std::dynamic_pointer_cast<Mesh>(context.LoadAsset(it->get<std::string>()));
            if (!out) throw ContentError(AssetNotA(it->get_ref<const std::string&>(), "Mesh"));
            return;
        }
        if (v.contains("model")) {
            const auto node = v.find("node");
            if (node == v.end() || !node->is_string()) throw ContentError("a model mesh needs a \"node\" name string");
            out = Detail::ModelOfReference(v)->NodeMesh(node->get<std::string>());
            return;
        }
    }
    Detail::ThrowKind("a mesh like {\"primitive\": \"Cube\"}, {\"asset\": \"name\"} or {\"model\": \"path\", \"node\": \"name\"}", v);
}

nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh) return nullptr;
    // Compares pointers, so a copy of the cube is written by name and instance id instead. Name()
    // doesn't read a waiting source, so writing leaves a deferred mesh deferred.
    for (const auto& [type, name] : EnumTraits<PrimitiveType>::Values)
        if (Primitives::SharedMesh(type) == mesh) return nlohmann::json{{"primitive", std::string(name)}};
    return nlohmann::json{{"name", mesh->Name()}, {"instance", mesh->InstanceId()}};
}

}  // namespace Engine
