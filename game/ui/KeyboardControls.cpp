/*
 * Lets the keyboard play a touch game by sending its components the pointer events a finger would
 * cause. Update tries keys in order of priority: pause, confirm and restart each end the frame's
 * handling, and swipes and gas follow only while time is running. The gas press is the one action
 * that lasts across frames, so m_gasHeld and m_gasButton remember it until ReleaseGas sends the
 * matching release.
 */
#include "game/ui/KeyboardControls.h"

#include <initializer_list>
#include <utility>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/swipe/GasButton.h"
#include "game/swipe/TouchHandler.h"
#include "game/ui/PauseMenu.h"

namespace Game {
namespace {

/// The pointer id of presses made by keys (the mouse is -1, fingers 0 and up).
constexpr int KeyPointerId = -2;

// Takes the first active and enabled match in the order the world lists them; a null world gives
// null.
template <class T>
T* FirstShown(const Engine::World* world)
{
    if (!world) return nullptr;
    for (T* component : world->FindObjectsOfType<T>())
        if (component->IsActiveAndEnabled()) return component;
    return nullptr;
}

/// A pointer record as the UI event system fills it for a press on `target`'s centre.
Engine::UI::PointerEventData PressOn(Engine::GameObject& target)
{
    Engine::UI::PointerEventData data;
    data.SetPointerId(KeyPointerId);
    glm::vec2 centre{0.0f};
    // A target without a RectTransform is pressed at (0, 0).
    if (const auto* rect = target.GetComponent<Engine::UI::RectTransform>()) centre = rect->ScreenCenter();
    data.SetPosition(centre);
    data.SetPressPosition(centre);
    data.SetPointerPress(&target);
    data.SetPointerCurrentRaycast(&target);
    return data;
}

bool AnyKeyDown(std::initializer_list<Engine::KeyCode> keys)
{
    for (Engine::KeyCode key : keys)
        if (Engine::Input::GetKeyDown(key)) return true;
    return false;
}

bool AnyKeyHeld(std::initializer_list<Engine::KeyCode> keys)
{
    for (Engine::KeyCode key : keys)
        if (Engine::Input::GetKey(key)) return true;
    return false;
}

glm::vec2 SwipeDelta(ArrowDirection direction)
{
    switch (direction) {
    case ArrowDirection::Right: return {KeyboardControls::KeySwipePixels, 0.0f};
    case ArrowDirection::Up: return {0.0f, KeyboardControls::KeySwipePixels};
    case ArrowDirection::Left: return {-KeyboardControls::KeySwipePixels, 0.0f};
    case ArrowDirection::Down: return {0.0f, -KeyboardControls::KeySwipePixels};
    }
    return {};
}

}  // namespace

void KeyboardControls::Update()
{
    using Engine::KeyCode;
    PauseMenu* menu = PauseMenu::Instance();
    // Handled before the paused check below, so that the same key can also resume. Without a menu
    // the key falls through to the later checks.
    if (AnyKeyDown({KeyCode::Escape, KeyCode::P}) && menu) {
        menu->TogglePause();
        return;
    }
    if (Engine::Input::GetKeyDown(KeyCode::Return)) {
        PressVisibleButton();
        return;
    }
    if (Engine::Input::GetKeyDown(KeyCode::R)) {
        // Ends a held press before the restart, so the button receives its release first.
        ReleaseGas();
        if (menu) menu->RestartLevel();
        else if (GameManager* manager = GameManager::Instance()) manager->Restart();
        return;
    }
    // Gas is not updated during a pause, so a key let go meanwhile is noticed on the first running
    // frame.
    if (Engine::Time::IsPaused()) return;

    struct KeySwipe {
        KeyCode arrow, letter;
        ArrowDirection direction;
    };
    static constexpr KeySwipe Swipes[] = {{KeyCode::RightArrow, KeyCode::D, ArrowDirection::Right},
                                          {KeyCode::UpArrow, KeyCode::W, ArrowDirection::Up},
                                          {KeyCode::LeftArrow, KeyCode::A, ArrowDirection::Left},
                                          {KeyCode::DownArrow, KeyCode::S, ArrowDirection::Down}};
    // The swipe surface is looked up (a scene-wide search) only on a frame with a swipe key pressed.
    bool surfaceChecked = false, swipeSurfaceShown = false;
    for (const KeySwipe& key : Swipes) {
        if (!AnyKeyDown({key.arrow, key.letter})) continue;
        // The exchange returns the old flag, so only the first swipe key of the frame runs the
        // search and later ones reuse its answer. Two keys pressed together swipe twice, in table
        // order.
        if (!std::exchange(surfaceChecked, true)) swipeSurfaceShown = FirstShown<TouchHandler>(GetWorld()) != nullptr;
        if (swipeSurfaceShown) Swipe(key.direction);
    }
    UpdateGas();
}

void KeyboardControls::OnDisable() { ReleaseGas(); }

void KeyboardControls::UpdateGas()
{
    // Up also swipes up, but only while the swipe surface shows, and then no gas button does.
    const bool held = AnyKeyHeld({Engine::KeyCode::Space, Engine::KeyCode::UpArrow});
    // Acts only on a change. If no gas button is shown, m_gasHeld stays false, so a key kept down
    // is tried again each frame and takes hold once a button appears. With both keys down, letting
    // go of one does not release the gas.
    if (held == m_gasHeld) return;
    if (!held) {
        ReleaseGas();
        return;
    }
    GasButton* button = FirstShown<GasButton>(GetWorld());
    if (!button) return;
    // Recorded before the call, so a ReleaseGas reached from inside OnPointerDown would already
    // find a press to end.
    m_gasHeld = true;
    m_gasButton = button;
    Engine::UI::PointerEventData press = PressOn(button->GetGameObject());
    button->OnPointerDown(press);
}

void KeyboardControls::ReleaseGas()
{
    if (!m_gasHeld) return;
    // Cleared before the release is sent, so a nested or repeated call returns at once. If the
    // button no longer exists, only the state is reset.
    m_gasHeld = false;
    if (GasButton* button = m_gasButton.Get()) {
        Engine::UI::PointerEventData release = PressOn(button->GetGameObject());
        button->OnPointerUp(release);
    }
    m_gasButton.Reset();
}

// Plays a whole drag within one call: down at the centre, a single move, then up at the moved
// position. The delta is set after the press, so the surface sees the touch begin at rest, and
// PressPosition keeps the starting point from which the new position is worked out.
bool KeyboardControls::Swipe(ArrowDirection direction) const
{
    TouchHandler* surface = FirstShown<TouchHandler>(GetWorld());
    if (!surface) return false;
    Engine::UI::PointerEventData data = PressOn(surface->GetGameObject());
    surface->OnPointerDown(data);
    data.SetDelta(SwipeDelta(direction));
    data.SetPosition(data.PressPosition() + data.Delta());
    data.SetPointerDrag(&surface->GetGameObject());
    data.SetDragging(true);
    surface->OnDrag(data);
    data.SetDragging(false);
    surface->OnPointerUp(data);
    return true;
}

// A paused menu comes first and is resumed. Otherwise the start, complete and game over panels are
// tried in that order, and the first usable button found is pressed. A visible panel without one
// does not end the search; false means nothing was pressed.
bool KeyboardControls::PressVisibleButton() const
{
    if (PauseMenu* menu = PauseMenu::Instance(); menu && menu->IsPaused()) {
        menu->Resume();
        return true;
    }
    const UIManager* panels = UIManager::Instance();
    if (!panels) return false;
    for (Engine::GameObject* panel : {panels->MStartPanel(), panels->MCompletePanel(), panels->MGameOverPanel()}) {
        if (!panel || !panel->ActiveInHierarchy()) continue;
        for (Engine::UI::Button* button : panel->GetComponentsInChildren<Engine::UI::Button>()) {
            if (!button->IsActiveAndEnabled() || !button->Interactable()) continue;
            button->Press();
            return true;
        }
    }
    return false;
}

}  // namespace Game
