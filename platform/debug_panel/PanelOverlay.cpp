/*
 * Runs the tester panel on Dear ImGui within the engine's input and render steps. The input step
 * joins the engine's pointer reports with those CapturePointer took, lets F1 and the gesture
 * toggle the panel, and queues the reports while it is open; the render step feeds that queue to
 * ImGui and draws the view. The ImGui context is made at the first open frame and kept until
 * destruction, and work on it runs inside a ContextScope. m_wasOpen tells one render step whether
 * the previous one drew the panel.
 */
#include "platform/debug_panel/PanelOverlay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "platform/debug_panel/Panel.h"

namespace Orvik::DebugPanel {
namespace {

/// ImGui's own font is 13 pixels high; sizes of the style scale from it.
constexpr float BaseFontPixels = 13.0f;

/// Makes `context` current for one scope and puts the previous one back (none when the previous one was
/// `context` itself, which the scope may destroy).
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext())
    {
        if (m_previous == context) m_previous = nullptr;
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(m_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* m_previous;
};

glm::vec2 ScreenSize() { return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())}; }

}  // namespace

PanelOverlay::PanelOverlay(Drawing drawing) : m_drawing(drawing) {}

PanelOverlay::~PanelOverlay()
{
    if (!m_context) return;
    ContextScope scope(m_context);
    // The backend keeps its state in the current context, so it shuts down while that context
    // still exists.
    if (m_backendReady) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(m_context);
}

void PanelOverlay::EnsureContext()
{
    if (m_context) return;
    // CreateContext makes the new context current when none is; the scope below puts that right.
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(previous);
    ContextScope scope(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // The panel keeps no files: no window layout or log written to the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.88f;

    const glm::vec2 screen = ScreenSize();
    // One thirtieth of the shorter side: 1080 by 2400 gives 36 pixels, a side of 300 gives 10 and
    // is raised to 13, and 2160 gives 72 and is cut to 64.
    m_fontSize = std::round(std::clamp(std::min(screen.x, screen.y) / 30.0f, BaseFontPixels, 64.0f));
    const std::string font = Engine::Application::ContentPath() + "/fonts/DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::is_regular_file(font, error)) io.Fonts->AddFontFromFileTTF(font.c_str(), m_fontSize);
    if (io.Fonts->Fonts.empty()) {
        ImFontConfig config;
        config.SizePixels = BaseFontPixels;
        io.Fonts->AddFontDefault(&config);
        io.FontGlobalScale = m_fontSize / BaseFontPixels;
    }
    io.Fonts->Build();
    // This multiplies the current sizes, so a second call on the same style would compound; the
    // early return above prevents that.
    style.ScaleAllSizes(m_fontSize / BaseFontPixels);
    if (m_drawing == Drawing::Gl) m_backendReady = ImGui_ImplOpenGL3_Init("#version 300 es");
}

void PanelOverlay::OnInput(Engine::World&)
{
    // Idempotent within a frame: the panel reads this frame's reports whatever ran before it.
    Engine::Input::Update();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1)) Panel::Toggle();

    std::vector<Engine::PointerInput> reports = Engine::Input::PointerInputs();
    reports.insert(reports.end(), m_capturedReports.begin(), m_capturedReports.end());
    m_capturedReports.clear();
    // The toggle comes before the queueing, so the reports of the frame that opens the panel reach
    // it and those of the frame that closes it don't.
    if (m_gesture.Update(reports, Engine::Time::UnscaledDeltaTime(), ScreenSize())) Panel::Toggle();
    if (Panel::IsOpen())
        for (const Engine::PointerInput& report : reports) m_input.Queue(report);
}

bool PanelOverlay::CapturePointer(const Engine::PointerInput& report)
{
    if (report.kind == Engine::PointerInput::Kind::Down) {
        const std::optional<PanelView::Rect> window = m_view.WindowRect();
        // The view keeps its rectangle after closing, so once a frame has run closed, m_wasOpen
        // refuses presses until the panel is drawn again.
        if (!Panel::IsOpen() || !m_wasOpen || !window) return false;
        // Reports count y upward and ImGui downward: on a screen 1000 high, y 900 becomes 100.
        const glm::vec2 p{report.position.x, static_cast<float>(Engine::Screen::Height()) - report.position.y};
        const bool onWindow = p.x >= window->min.x && p.x < window->max.x && p.y >= window->min.y && p.y < window->max.y;
        if (!onWindow && !m_view.ListOpen()) return false;
        // From here on this pointer's moves and its release are taken wherever they land, even if
        // the panel closes meanwhile.
        m_captured.insert(report.pointerId);
    } else if (!m_captured.contains(report.pointerId)) {
        return false;
    }
    if (report.kind == Engine::PointerInput::Kind::Up) m_captured.erase(report.pointerId);
    m_capturedReports.push_back(report);
    return true;
}

void PanelOverlay::OnRender(Engine::World&) { Frame(); }

void PanelOverlay::Frame()
{
    if (!Panel::IsOpen()) {
        if (m_wasOpen) {
            ContextScope scope(m_context);
            m_input.Clear(ImGui::GetIO());
        }
        m_wasOpen = false;
        return;
    }
    EnsureContext();
    ContextScope scope(m_context);
    ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 screen = ScreenSize();
    io.DisplaySize = ImVec2(std::max(1.0f, screen.x), std::max(1.0f, screen.y));
    // ImGui needs a positive time step, so a zero delta is passed as one millisecond.
    io.DeltaTime = std::max(Engine::Time::UnscaledDeltaTime(), 1.0f / 1000.0f);
    m_input.Apply(io, screen.y);
    if (m_backendReady) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    const bool keepOpen = m_view.Draw(Panel::Options(), Panel::SystemInfo(), screen);
    ImGui::Render();
    if (m_backendReady) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Stays true even when Hide follows, so the next Frame takes the closed branch and clears the
    // input.
    m_wasOpen = true;
    if (!keepOpen) Panel::Hide();
}

}  // namespace Orvik::DebugPanel
