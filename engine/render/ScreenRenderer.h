#pragma once

#include <memory>
#include <vector>

namespace Engine {

class GlProgram;
class GlStreamBuffer;
class GpuResources;
class ScreenDrawList;
class Shader;

/// Draws a ScreenDrawList over the frame with the "UI" shader, in as few draw calls as the order of
/// textures allows. Needs the renderer's GL context.
class ScreenRenderer {
public:
    ScreenRenderer();
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// Starts baking, off this thread, the font atlases that the list's texts need and that aren't baked
    /// yet; Draw takes them when it gets to the texts.
    static void BakeFontsInBackground(const ScreenDrawList& list);
    /// Draws `list` over a framebuffer of `width` x `height` pixels; returns the number of draw calls.
    int Draw(const ScreenDrawList& list, int width, int height, GpuResources& resources) { return Draw(list, 0, 0, width, height, resources); }
    /// Draws `list` into the `width` x `height` pixels whose lower-left corner is (`x`, `y`) of the framebuffer.
    int Draw(const ScreenDrawList& list, int x, int y, int width, int height, GpuResources& resources);
    /// The "UI" program it draws with (built on first use); nullptr when the shader is missing or broken.
    /// `white`: the variant for images with the plain white texture, which samples nothing (the shader's
    /// white keyword on; the same program when the shader has none).
    const GlProgram* Program(GpuResources& resources, bool white = false);

private:
    struct Vertex;
    unsigned m_vao = 0;
    std::unique_ptr<GlStreamBuffer> m_vertices;
    unsigned m_indexBuffer = 0;
    std::size_t m_indexQuads = 0;
    std::shared_ptr<Shader> m_shader;
    bool m_shaderMissing = false;
};

}  // namespace Engine
