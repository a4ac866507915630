/*
 * Recognises a long press in the top-left corner from pointer reports. Update first lets the
 * frame's reports start, cancel or end the one tracked press, then adds the frame's time to it. A
 * cancelled or fired press stays stored until its pointer lifts or goes down again, so it can't
 * fire later.
 */
#include "platform/debug_panel/OpenGesture.h"

#include <algorithm>

namespace Orvik::DebugPanel {

float OpenGesture::CornerSide(glm::vec2 screenSize)
{
    // 1920 x 1080 gives 108 pixels; 400 x 300 would give 30, so the minimum of 48 applies.
    return std::max(MinCornerPixels, CornerFraction * std::min(screenSize.x, screenSize.y));
}

bool OpenGesture::Update(const std::vector<Engine::PointerInput>& reports, float unscaledDelta, glm::vec2 screenSize)
{
    using Kind = Engine::PointerInput::Kind;
    const float side = CornerSide(screenSize);
    // With y upward, the top edge lies at screenSize.y, so the corner holds the largest y values.
    const auto inCorner = [&](glm::vec2 p) { return p.x >= 0.0f && p.x < side && p.y <= screenSize.y && p.y > screenSize.y - side; };

    bool pressedThisFrame = false;
    for (const Engine::PointerInput& report : reports) {
        if (m_press && report.pointerId != m_press->pointerId) {
            // A second pointer makes it some other gesture.
            if (report.kind == Kind::Down) m_press->cancelled = true;
            continue;
        }
        switch (report.kind) {
        case Kind::Down:
            m_press.reset();
            if (inCorner(report.position)) {
                m_press = Press{report.pointerId, report.position};
                pressedThisFrame = true;
            }
            break;
        case Kind::Move:
            if (m_press && glm::length(report.position - m_press->start) > SlopPixels) m_press->cancelled = true;
            break;
        case Kind::Up: m_press.reset(); break;
        }
    }
    if (!m_press || m_press->cancelled || m_press->fired) return false;
    // The frame that reports the press counts from the press on, so a hold of exactly HoldSeconds fires.
    if (!pressedThisFrame) m_press->held += unscaledDelta;
    // The small tolerance absorbs rounding in the summed frame times.
    if (m_press->held + 1e-4f < HoldSeconds) return false;
    m_press->fired = true;
    return true;
}

}  // namespace Orvik::DebugPanel
