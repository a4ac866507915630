/*
 * Turns a screen draw list into batches of textured quads and draws them with OpenGL ES. Draw
 * walks the items in order, expands each text into one quad per glyph, and starts a new batch
 * whenever the texture changes. It then uploads all vertices at once and issues one indexed draw
 * per batch, using a separate program for plain white batches. The GL objects are created at the
 * first draw that has something to show and are reused afterwards. BakeFontsInBackground can run
 * earlier on the same list, so that glyph atlases are already under way when Draw asks for them.
 */
#include "engine/render/ScreenRenderer.h"

#include <GLES3/gl3.h>

#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// One corner as it is uploaded. The attribute pointers in Draw use this struct's size and member
// offsets, so a changed or added member needs a matching change there. Positions are in pixels;
// the projection converts them.
struct ScreenRenderer::Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

namespace {

/// Room for a few hundred screen quads per part before the stream buffer first grows.
constexpr std::size_t InitialStreamBytes = 3 * 64 * 1024;

// A run of consecutive quads that share a texture, and so one draw call. Both numbers count quads,
// not vertices or indices.
struct Batch {
    std::shared_ptr<Texture2D> texture;
    std::size_t firstQuad = 0;
    std::size_t quads = 0;
};

}  // namespace

ScreenRenderer::ScreenRenderer() = default;

// Needs the GL context current. Both names stay 0 until Draw first has something to show.
ScreenRenderer::~ScreenRenderer()
{
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
}

void ScreenRenderer::BakeFontsInBackground(const ScreenDrawList& list)
{
    for (const ScreenDrawList::Item& item : list.Items()) {
        const auto* text = std::get_if<ScreenDrawList::Text>(&item);
        if (!text || text->text.empty()) continue;
        // The same font fallback and pixel size as in Draw, so the atlas started here is the one
        // Draw will ask for.
        if (std::shared_ptr<Font> font = text->font ? text->font : Font::Default()) font->BakeInBackground(text->pixelSize);
    }
}

const GlProgram* ScreenRenderer::Program(GpuResources& resources, bool white)
{
    // A failed lookup is remembered, because Shader::Find doesn't cache failures and would read
    // the file and log the error again each frame.
    if (!m_shader && !m_shaderMissing) {
        m_shader = Shader::Find("UI");
        m_shaderMissing = m_shader == nullptr;
    }
    if (!m_shader) return nullptr;
    // Each white keyword's index is its bit in the mask, so the white variant has all of them on
    // at once.
    std::uint32_t mask = 0;
    if (white)
        for (const Shader::WhiteKeyword& keyword : m_shader->WhiteKeywords()) mask |= 1u << keyword.keyword;
    return resources.ProgramFor(m_shader, mask);
}

int ScreenRenderer::Draw(const ScreenDrawList& list, int x, int y, int width, int height, GpuResources& resources)
{
    // The size check also keeps the projection and the 1/width and 1/height below from dividing by
    // zero.
    if (list.Empty() || width <= 0 || height <= 0) return 0;
    const GlProgram* textured = Program(resources);
    if (!textured) return 0;
    const GlProgram* white = Program(resources, true);
    // Without a white variant the plain batches go through the textured program, which then
    // samples the white texture.
    if (!white) white = textured;

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    auto addQuad = [&](const std::array<glm::vec2, 4>& c, const glm::vec4& uv, const glm::vec4& color,
                       const std::shared_ptr<Texture2D>& texture) {
        // Blended by its alpha, a quad of alpha 0 leaves every pixel as it was: skipped, so that an
        // invisible touch surface over the whole screen costs no full-screen pass.
        if (color.a <= 0.0f) return;
        // A missing texture becomes the shared white one, so colour-only quads batch together and
        // are recognised as plain later.
        const std::shared_ptr<Texture2D>& t = texture ? texture : Texture2D::White();
        // Only neighbours are merged, since reordering would change what covers what: textures A,
        // A, B, A give three batches. The first quad is taken before this quad's vertices are
        // added, so with 20 vertices stored it is 5.
        if (batches.empty() || batches.back().texture != t) batches.push_back({t, vertices.size() / 4, 0});
        ++batches.back().quads;
        vertices.push_back({c[0], {uv.x, uv.y}, color});
        vertices.push_back({c[1], {uv.z, uv.y}, color});
        vertices.push_back({c[2], {uv.z, uv.w}, color});
        vertices.push_back({c[3], {uv.x, uv.w}, color});
    };
    for (const ScreenDrawList::Item& item : list.Items()) {
        if (const auto* quad = std::get_if<ScreenDrawList::Quad>(&item)) {
            addQuad(quad->corners, quad->uv, quad->color.ToVec4(), quad->texture);
            continue;
        }
        const auto& text = std::get<ScreenDrawList::Text>(item);
        std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
        if (!font || text.text.empty()) continue;
        const FontAtlas& atlas = font->Atlas(text.pixelSize);
        for (const TextLayout::GlyphQuad& g : TextLayout::Layout(atlas, text.text, text.min, text.max, text.layout))
            addQuad({g.min, glm::vec2(g.max.x, g.min.y), g.max, glm::vec2(g.min.x, g.max.y)}, g.uv, text.color.ToVec4(),
                    atlas.Texture());
    }
    if (vertices.empty()) return 0;

    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_indexBuffer);
        m_vertices = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER, InitialStreamBytes);
        glBindVertexArray(m_vao);
        glEnableVertexAttribArray(GlProgram::Position);
        glEnableVertexAttribArray(GlProgram::TexCoord0);
        glEnableVertexAttribArray(GlProgram::VertexColor);
        // The vertex array records the index buffer binding, so this has to come after the vertex
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    }
    glBindVertexArray(m_vao);
    const std::size_t quads = vertices.size() / 4;
    // The indices depend only on a quad's position in the buffer, so they are rebuilt only when a
    // list has more quads than ever before. Quad 0 uses 0, 1, 2, 0, 2, 3 and quad 1 uses 4, 5, 6,
    // 4, 6, 7. Capacity at least doubles: 120 quads after a capacity of 100 make it 200.
    if (quads > m_indexQuads) {
        m_indexQuads = std::max(quads, m_indexQuads * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(m_indexQuads * 6);
        for (std::uint32_t q = 0; q < m_indexQuads; ++q) indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    }
    // The vertices land at a byte offset that may differ per call, so the attribute pointers are
    // set again each time.
    const std::size_t base = m_vertices->Write(vertices.data(), vertices.size() * sizeof(Vertex));
    auto attribute = [&](GLuint location, GLint size, std::size_t member) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(base + member));
    };
    attribute(GlProgram::Position, 2, offsetof(Vertex, position));
    attribute(GlProgram::TexCoord0, 2, offsetof(Vertex, uv));
    attribute(GlProgram::VertexColor, 4, offsetof(Vertex, color));
    // These attributes have no array enabled, so every vertex reads the constant values set here.
    glVertexAttrib4f(GlProgram::Normal, 0.0f, 0.0f, -1.0f, 0.0f);
    for (GLuint c = 1; c < 4; ++c) glVertexAttrib4f(GlProgram::TexCoord0 + c, 0.0f, 0.0f, 0.0f, 0.0f);

    glViewport(x, y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own source factor of one so that coverage adds up: alpha 0.5 over an opaque
    // pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.75. This state stays set
    // after Draw returns.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Maps pixel (0, 0) to the lower-left corner of the viewport and (width, height) to the
    // upper-right, with y upward.
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Each program is set up once per list, when its first batch comes.
    const GlProgram* current = nullptr;
    bool whiteReady = false, texturedReady = false;
    int textureUnit = -1;
    // Switches program and finds the unit of its first 2D sampler, or -1 if it has none. Uniform
    // values stay with a program, so switching back to it within the list doesn't set them again.
    auto use = [&](const GlProgram* program, bool& ready) {
        glUseProgram(program->Id());
        current = program;
        textureUnit = -1;
        for (const GlProgram::Uniform& u : program->Uniforms())
            if (u.type == GL_SAMPLER_2D && textureUnit < 0) textureUnit = u.unit;
        if (std::exchange(ready, true)) return;
        if (int loc = program->BuiltinLocation(GlProgram::MatrixVP); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(projection));
        if (int loc = program->BuiltinLocation(GlProgram::ScreenParams); loc >= 0)
            glUniform4f(loc, static_cast<float>(width), static_cast<float>(height), 1.0f + 1.0f / width, 1.0f + 1.0f / height);
    };

    int calls = 0;
    for (const Batch& b : batches) {
        const bool plain = b.texture == Texture2D::White();
        const GlProgram* program = plain ? white : textured;
        if (program != current) use(program, plain ? whiteReady : texturedReady);
        if (textureUnit >= 0) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
            glBindTexture(GL_TEXTURE_2D, resources.TextureFor(b.texture).Id());
        }
        // The offset is in bytes: a batch starting at quad 5 begins at 5 * 6 * 4 = 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(std::uint32_t)));
        ++calls;
    }
    // Unbound so that a later index buffer binding elsewhere doesn't alter this vertex array.
    glBindVertexArray(0);
    return calls;
}

}  // namespace Engine
