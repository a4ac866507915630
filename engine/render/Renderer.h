#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FrameImage.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Shader;
class Window;

/// Draws the frame in the world's render step: every active camera by ascending depth (its clear, the
/// renderers' opaque queues front to back, the sky, the higher queues back to front), then the screen
/// elements of the canvases, then the overlay. Added to the world only when a window or offscreen surface exists; headless runs have none.
/// The window must stay open, and its context current, for the renderer's whole life.
class Renderer final : public IWorldSystem {
public:
    /// What the last frame drew.
    struct FrameStatistics {
        int cameras = 0;
        int drawCalls = 0;
        /// Triangles handed to the driver by those draws (every one is vertex-shaded and clipped).
        int triangles = 0;
        /// Sub-meshes left out because their box was outside the camera's view.
        int culled = 0;
        int screenDrawCalls = 0;
    };

    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void OnRender(World& world) override;

    /// Images and texts drawn over everything each frame, until cleared (readouts, tests).
    ScreenDrawList& Overlay() { return m_overlay; }
    /// The frame last drawn, read back from the framebuffer (call before the window swaps).
    FrameImage CaptureFrame() const;
    const FrameStatistics& Statistics() const { return m_statistics; }
    GpuResources& Resources() { return m_resources; }

private:
    struct DrawItem;
    struct StateCache;

    void BuildProgramsAhead(const World& world);
    void RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers, glm::ivec2 size);
    void Draw(const DrawItem& item);
    void DrawSky(const Material& sky);
    void ApplyMaterial(const GlProgram& program, const Material& material);
    void ApplyState(const Material& material);

    Window& m_window;
    GpuResources m_resources;
    ScreenRenderer m_screen;
    ScreenDrawList m_overlay;
    ScreenDrawList m_canvases;
    FrameStatistics m_statistics;
    std::unique_ptr<StateCache> m_state;
    std::shared_ptr<Mesh> m_skyMesh;
    std::shared_ptr<Shader> m_errorShader;
    /// Set once a frame without an active camera was reported; cleared when a camera draws again.
    bool m_reportedNoCamera = false;
    /// The world structure for which every renderer's programs were last built ahead.
    std::uint64_t m_programsAheadFor = ~std::uint64_t{0};
    /// Per-camera values every draw of the camera sets.
    struct CameraValues {
        glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f}, inverseViewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec4 projectionParams{1.0f};
        glm::vec4 screenParams{1.0f};
        glm::vec4 lightDirection{0.0f, 1.0f, 0.0f, 0.0f};
        glm::vec4 lightColor{0.0f};
        glm::vec4 ambient{0.0f};
        glm::vec4 time{0.0f};
    } m_camera;
};

}  // namespace Engine
