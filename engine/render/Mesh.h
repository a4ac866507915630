#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Bounds.h"

namespace Engine {

class Mesh;

/// Where a mesh's data is read from the first time it is needed (see Mesh::DeferTo).
class MeshSource {
public:
    virtual ~MeshSource() = default;
    /// A mesh holding the data to take, or nullptr when it can't be read (the source reports why, and
    /// the mesh stays empty).
    virtual std::shared_ptr<const Mesh> Read() const = 0;
};

/// Geometry data: vertex positions with optional normals, colours and four texture-coordinate channels
/// of four components each, and one index list of triangles per sub-mesh. Plain data: it exists in
/// headless runs too, and the renderer uploads it again whenever Version() changes.
/// Meshes are shared assets (std::shared_ptr); MeshFilter::GetMesh() gives an object its own copy.
/// A mesh may wait for its data in a MeshSource (models in headless runs): the first read or change
/// takes it from there, so every reader sees the same data as if it had been there from the start.
/// Main thread only, like the renderer that reads it.
class Mesh final : public Object {
public:
    /// Number of texture-coordinate channels (0 to 3).
    static constexpr int UvChannelCount = 4;

    Mesh() = default;
    /// A deep copy of `source` (every array, the bounds and the name).
    explicit Mesh(const Mesh& source);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Vertex positions in the mesh's local space. Setting them keeps the triangles; call
    /// RecalculateBounds() when the bounds should follow.
    const std::vector<glm::vec3>& Vertices() const
    {
        Resolve();
        return m_vertices;
    }
    void SetVertices(std::vector<glm::vec3> vertices);
    int VertexCount() const { return static_cast<int>(Vertices().size()); }

    /// Per-vertex normals; empty when the mesh has none. A list whose length differs from the vertex
    /// count is kept but not drawn.
    const std::vector<glm::vec3>& Normals() const
    {
        Resolve();
        return m_normals;
    }
    void SetNormals(std::vector<glm::vec3> normals);
    /// Per-vertex colours; empty when the mesh has none (drawn as white).
    const std::vector<Color>& Colors() const
    {
        Resolve();
        return m_colors;
    }
    void SetColors(std::vector<Color> colors);

    /// Texture coordinates of `channel` (0 to 3) as four-component vectors; empty when unset.
    const std::vector<glm::vec4>& UVs(int channel) const;
    /// Copies channel `channel` into `out` (cleared first); a channel never set gives an empty list.
    void GetUVs(int channel, std::vector<glm::vec4>& out) const;
    /// Sets channel `channel`; an empty list clears it. Two- and three-component lists fill the rest with 0.
    void SetUVs(int channel, std::vector<glm::vec4> uvs);
    void SetUVs(int channel, const std::vector<glm::vec2>& uvs);
    void SetUVs(int channel, const std::vector<glm::vec3>& uvs);

    /// Number of sub-meshes (each drawn with its own material); at least 1.
    int SubMeshCount() const
    {
        Resolve();
        return static_cast<int>(m_subMeshes.size());
    }
    /// Grows or shrinks the sub-mesh list; new sub-meshes are empty.
    void SetSubMeshCount(int count);
    /// Triangle indices (three per triangle) of one sub-mesh; the list grows to hold `subMesh`. With
    /// `calculateBounds` the local box is recomputed from the vertices. Indices outside the vertex list
    /// (or a count that is not a multiple of 3) are refused with an error line, changing nothing.
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);
    /// The indices of one sub-mesh (empty for an unknown sub-mesh).
    const std::vector<int>& GetTriangles(int subMesh) const;
    /// Every sub-mesh's indices, one after the other.
    std::vector<int> Triangles() const;

    /// The local box around the vertices as last recalculated or set.
    const Engine::Bounds& Bounds() const
    {
        Resolve();
        return m_bounds;
    }
    void SetBounds(const Engine::Bounds& bounds)
    {
        Resolve();
        m_bounds = bounds;
    }
    /// Recomputes the local box from the vertices (an empty mesh gets the empty box at the origin).
    void RecalculateBounds();
    /// Recomputes smooth normals from the triangles (front faces wind clockwise seen from outside).
    void RecalculateNormals();
    /// Removes every vertex, attribute and index; keeps one empty sub-mesh.
    void Clear();

    /// Counts changes of the vertex data or indices; the renderer re-uploads when it moves.
    std::uint64_t Version() const
    {
        Resolve();
        return m_version;
    }

    /// Leaves the data (every array and the bounds, not the name) in `source` until something reads or
    /// changes it; what the mesh held is dropped. Copies made meanwhile share the source.
    void DeferTo(std::shared_ptr<const MeshSource> source);
    /// Whether the data still waits in its source.
    bool IsDeferred() const { return m_source != nullptr; }
    /// Applies `change` to the data: at once, or, while the data waits in its source, right after it is
    /// read, so a run that never reads the mesh never pays for it. Copies made meanwhile share the change.
    void Modify(std::function<void(Mesh&)> change);

private:
    void Touch() { ++m_version; }
    void Resolve() const
    {
        if (m_source) [[unlikely]]
            ReadSource();
    }
    void ReadSource() const;

    std::string m_name;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<Color> m_colors;
    std::array<std::vector<glm::vec4>, UvChannelCount> m_uvs;
    std::vector<std::vector<int>> m_subMeshes{1};
    Engine::Bounds m_bounds;
    std::uint64_t m_version = 0;
    /// The data's source while it hasn't been read (mutable: the first read of a const mesh takes it).
    mutable std::shared_ptr<const MeshSource> m_source;
};

/// Mesh fields in content: {"primitive": "Cube"} (a built-in shape, shared), {"asset": "name"},
/// {"model": "models/Bike.gltf", "node": "Frame"} (a glTF node's mesh, see GltfModel), or null.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<Mesh>& out, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Mesh>& mesh);
};

}  // namespace Engine
