#pragma once

#include <set>
#include <vector>

#include "engine/input/PointerInput.h"
#include "engine/scene/WorldSystem.h"
#include "platform/debug_panel/OpenGesture.h"
#include "platform/debug_panel/PanelInput.h"
#include "platform/debug_panel/PanelView.h"

struct ImGuiContext;

namespace Orvik::DebugPanel {

/// Draws the tester panel (Panel's options and system information) with Dear ImGui over the frame,
/// in builds with DEV_MARKETING. Add it after the renderer, so it draws after the scene; Panel::Init
/// does that for the current world.
///
/// - Input step: F1 or the corner hold (OpenGesture) toggles the panel; while it is open this frame's
///   pointer reports (Engine::Input's and those CapturePointer took) go to the panel.
/// - Render step: while open, one ImGui frame: the panel's view, then, with Drawing::Gl, its draw
///   lists through the OpenGL ES 3 backend into the current framebuffer. Nothing runs while closed.
/// With Drawing::Gl the window's GL context must be current for the overlay's whole life.
class PanelOverlay final : public Engine::IWorldSystem {
public:
    /// Whether the overlay sends what it lays out to the GPU (headless runs lay out only).
    enum class Drawing { None, Gl };

    explicit PanelOverlay(Drawing drawing = Drawing::None);
    ~PanelOverlay() override;
    PanelOverlay(const PanelOverlay&) = delete;
    PanelOverlay& operator=(const PanelOverlay&) = delete;

    void OnInput(Engine::World& world) override;
    void OnRender(Engine::World& world) override;

    /// See Panel::CapturePointer: takes a report that went down on the open panel (or on one of its
    /// open lists), and the later reports of that pointer.
    bool CapturePointer(const Engine::PointerInput& report);

    /// The view as drawn in the last frame (where its items are, for tests and screenshots).
    const PanelView& View() const { return m_view; }
    /// Pixel height of the panel's font (from the screen's shorter side when the panel first opened).
    float FontSize() const { return m_fontSize; }

private:
    void EnsureContext();
    void Frame();

    Drawing m_drawing;
    ImGuiContext* m_context = nullptr;
    bool m_backendReady = false;
    bool m_wasOpen = false;
    float m_fontSize = 0.0f;
    PanelView m_view;
    PanelInput m_input;
    OpenGesture m_gesture;
    std::set<int> m_captured;
    std::vector<Engine::PointerInput> m_capturedReports;
};

}  // namespace Orvik::DebugPanel
