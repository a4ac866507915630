/*
 * Splits window input two ways: on to Engine::Input while feeding is on, and into flags the frame
 * loop takes after polling.
 */
#include "app/WindowEvents.h"

#include "engine/input/Input.h"
#include "platform/debug_panel/Panel.h"

namespace App {

void WindowEvents::OnPointer(const Engine::PointerInput& pointer)
{
    // Asked before the feed check, so the panel is offered pointers during a replay or bot run
    // too.
    if (Orvik::DebugPanel::Panel::CapturePointer(pointer)) return;  // presses on the open tester panel
    if (!m_feedsInput) return;
    switch (pointer.kind) {
    case Engine::PointerInput::Kind::Down: Engine::Input::FeedPointerDown(pointer.pointerId, pointer.position); break;
    case Engine::PointerInput::Kind::Move: Engine::Input::FeedPointerMove(pointer.pointerId, pointer.position); break;
    case Engine::PointerInput::Kind::Up: Engine::Input::FeedPointerUp(pointer.pointerId, pointer.position); break;
    }
}

void WindowEvents::OnKey(Engine::KeyCode key, bool down)
{
    if (m_feedsInput) {
        if (down) Engine::Input::FeedKeyDown(key);
        else Engine::Input::FeedKeyUp(key);
    }
    // Without this, releasing F11 would set its flag again and could switch full screen straight
    // back.
    if (!down) return;
    // Two presses before the loop takes a flag count as one.
    switch (key) {
    case Engine::KeyCode::F11: m_fullscreen = true; break;
    case Engine::KeyCode::F12: m_screenshot = true; break;
    case Engine::KeyCode::F3: m_fps = true; break;
    case Engine::KeyCode::F5: m_saveReplay = true; break;
    default: break;
    }
}

}  // namespace App
