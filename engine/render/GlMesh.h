#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Mesh;

/// A mesh's vertex and index buffers in GL, with the range of each sub-mesh. Needs the GL context
/// it was made in; owned by the renderer's resource cache.
class GlMesh {
public:
    /// Where one sub-mesh's indices lie in the index buffer; count 0 when it can't be drawn.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Uploads (again) the mesh's data. Attribute lists whose length differs from the vertex count are
    /// left out (drawn with their defaults); sub-meshes with indices past the vertices are not drawn.
    void Upload(const Mesh& mesh);

    /// Binds the vertex array and sets the constant values of the inputs the mesh lacks.
    void Bind() const;
    const Range& SubMesh(int index) const;
    int SubMeshCount() const { return static_cast<int>(m_ranges.size()); }
    std::uint64_t UploadedVersion() const { return m_version; }

private:
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    std::vector<Range> m_ranges;
    bool m_hasNormals = false;
    bool m_hasColors = false;
    bool m_hasUv[4] = {};
    std::uint64_t m_version = ~0ull;
};

}  // namespace Engine
