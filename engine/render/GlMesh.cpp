/*
 * Copies a mesh into one vertex buffer and one index buffer, and records how to read them in a
 * vertex array object. Upload decides which attribute lists are usable and where each sub-mesh's
 * indices lie; Bind and SubMesh then answer from those flags and ranges without the mesh. To draw,
 * Upload must have run first, then Bind, then a draw call with the range from SubMesh.
 */
#include "engine/render/GlMesh.h"

#include <GLES3/gl3.h>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"

namespace Engine {

GlMesh::~GlMesh()
{
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
}

void GlMesh::Upload(const Mesh& mesh)
{
    // The GL objects are made by the first upload and reused by later ones, so a mesh that was
    // never uploaded has nothing to delete.
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
    }
    const std::size_t n = mesh.Vertices().size();
    m_hasNormals = !mesh.Normals().empty() && mesh.Normals().size() == n;
    m_hasColors = !mesh.Colors().empty() && mesh.Colors().size() == n;
    for (int c = 0; c < 4; ++c) m_hasUv[c] = !mesh.UVs(c).empty() && mesh.UVs(c).size() == n;

    // One buffer: positions, then normals, colours and each channel, one block after the other.
    const std::size_t positionBytes = n * sizeof(glm::vec3);
    // With 100 vertices, normals and UV channel 0 but no colours: positions take bytes 0 to 1199,
    // normals start at 1200, channel 0 at 2400, and the total is 4000. An absent list adds
    // nothing, so its offset equals the next block's and isn't used.
    std::size_t total = positionBytes;
    const std::size_t normalOffset = total;
    if (m_hasNormals) total += n * sizeof(glm::vec3);
    const std::size_t colorOffset = total;
    if (m_hasColors) total += n * sizeof(Color);
    std::size_t uvOffset[4] = {};
    for (int c = 0; c < 4; ++c) {
        uvOffset[c] = total;
        if (m_hasUv[c]) total += n * sizeof(glm::vec4);
    }

    // The vertex array is bound first because it records the attribute setup and the index buffer
    // binding made below; Bind brings them back with one call.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
    };
    if (n > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), mesh.Vertices().data());
        if (m_hasNormals)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(normalOffset), static_cast<GLsizeiptr>(n * sizeof(glm::vec3)), mesh.Normals().data());
        if (m_hasColors)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(colorOffset), static_cast<GLsizeiptr>(n * sizeof(Color)), mesh.Colors().data());
        for (int c = 0; c < 4; ++c)
            if (m_hasUv[c])
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uvOffset[c]), static_cast<GLsizeiptr>(n * sizeof(glm::vec4)), mesh.UVs(c).data());
    }
    attribute(GlProgram::Position, 3, 0);
    // An absent input is switched off explicitly: an earlier upload of the same object may have
    // had it, and the vertex array would still point at the old layout.
    if (m_hasNormals) attribute(GlProgram::Normal, 3, normalOffset);
    else glDisableVertexAttribArray(GlProgram::Normal);
    if (m_hasColors) attribute(GlProgram::VertexColor, 4, colorOffset);
    else glDisableVertexAttribArray(GlProgram::VertexColor);
    for (int c = 0; c < 4; ++c) {
        if (m_hasUv[c]) attribute(GlProgram::TexCoord0 + static_cast<GLuint>(c), 4, uvOffset[c]);
        else glDisableVertexAttribArray(GlProgram::TexCoord0 + static_cast<GLuint>(c));
    }

    std::vector<std::uint32_t> indices;
    // Starts with count 0 for each sub-mesh, and a skipped one keeps that. Sub-meshes of 6,
    // invalid and 3 indices give {0, 6}, {0, 0} and {6, 3}, so the numbering stays the mesh's own.
    m_ranges.assign(static_cast<std::size_t>(mesh.SubMeshCount()), {});
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetTriangles(s);
        bool valid = true;
        for (int index : list) valid = valid && index >= 0 && static_cast<std::size_t>(index) < n;
        if (!valid) {
            Log::Warning(ContentText("Mesh \"{}\": sub-mesh {} refers to vertices past the {} vertices; it is not drawn",
                                     mesh.Name(), s, n));
            continue;
        }
        m_ranges[static_cast<std::size_t>(s)] = {static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(list.size())};
        indices.insert(indices.end(), list.begin(), list.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m_version = mesh.Version();
}

void GlMesh::Bind() const
{
    glBindVertexArray(m_vao);
    // The constant value of a switched-off input belongs to the context, not to the vertex array,
    // so another mesh's Bind may have changed it and it is set again here.
    if (!m_hasNormals) glVertexAttrib4f(GlProgram::Normal, 0.0f, 0.0f, -1.0f, 0.0f);
    if (!m_hasColors) glVertexAttrib4f(GlProgram::VertexColor, 1.0f, 1.0f, 1.0f, 1.0f);
    for (GLuint c = 0; c < 4; ++c)
        if (!m_hasUv[c]) glVertexAttrib4f(GlProgram::TexCoord0 + c, 0.0f, 0.0f, 0.0f, 0.0f);
}

const GlMesh::Range& GlMesh::SubMesh(int index) const
{
    // An index out of range gets a range with count 0, which draws nothing, so callers need no
    // test of their own.
    static const Range none;
    return index >= 0 && index < SubMeshCount() ? m_ranges[static_cast<std::size_t>(index)] : none;
}

}  // namespace Engine
