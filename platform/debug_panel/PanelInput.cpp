/*
 * Turns queued pointer reports into ImGui's single mouse. One pointer at a time owns the button,
 * and reports from others are dropped meanwhile. Apply stops after one press or release, so a tap
 * queued whole still spans two calls and ImGui can see the button down.
 */
#include "platform/debug_panel/PanelInput.h"

#include <cfloat>

#include <imgui.h>

#include "engine/input/Input.h"

namespace Orvik::DebugPanel {

void PanelInput::Queue(const Engine::PointerInput& report) { m_queue.push_back(report); }

void PanelInput::Apply(ImGuiIO& io, float screenHeight)
{
    using Kind = Engine::PointerInput::Kind;
    if (m_lifted) {
        // A lifted finger keeps its position for the call that releases the button, then moves
        // away so nothing stays hovered.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        m_lifted = false;
    }
    while (!m_queue.empty()) {
        const Engine::PointerInput report = m_queue.front();
        m_queue.pop_front();
        if (m_active && report.pointerId != *m_active) continue;
        // The mouse hovers with its button up; a finger only counts while it is down.
        if (!m_active && report.kind != Kind::Down && report.pointerId != Engine::Input::MousePointerId) continue;
        // ImGui counts y downward: at height 1080, y 1000 becomes 80.
        io.MousePos = ImVec2(report.position.x, screenHeight - report.position.y);
        if (report.kind == Kind::Down) {
            m_active = report.pointerId;
            io.MouseDown[0] = true;
            break;
        }
        if (report.kind == Kind::Up && m_active) {
            m_active.reset();
            io.MouseDown[0] = false;
            m_lifted = report.pointerId != Engine::Input::MousePointerId;
            break;
        }
    }
}

void PanelInput::Clear(ImGuiIO& io)
{
    m_queue.clear();
    m_active.reset();
    m_lifted = false;
    io.MouseDown[0] = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

}  // namespace Orvik::DebugPanel
