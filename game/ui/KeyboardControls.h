#pragma once

#include "engine/base/Handle.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "game/swipe/ArrowDirection.h"

namespace Game {

class GasButton;

/// Desktop play on the keyboard, read every frame from Engine::Input. Each key takes the same path as
/// the touch it stands for, so nothing downstream can tell them apart:
///
/// - Space or Up holds the gas: the press reaches the shown gas button's OnPointerDown and the release
///   its OnPointerUp, as a finger on it would (the release goes to the button that took the press,
///   while it lives, even once its panel is hidden).
/// - While a swipe surface (TouchHandler) shows, the arrow keys and W/A/S/D make one quick swipe in
///   their direction: a press, one drag event of KeySwipePixels on that axis and a release, delivered to
///   the surface, so the drag is judged like any other.
/// - Enter presses the visible panel's button: Resume on the open pause menu, else the button of the
///   start, level-complete or game-over panel that shows.
/// - R restarts the level; Esc or P pauses or resumes (through PauseMenu).
///
/// While the game is paused only Enter, R, Esc and P act.
class KeyboardControls final : public Engine::Component {
public:
    /// The drag one key press makes, in screen pixels: well past the swipe gate at any sensitivity.
    static constexpr float KeySwipePixels = 80.0f;

    /// Makes the swipe of `direction` on the shown swipe surface; false when none shows.
    bool Swipe(ArrowDirection direction) const;
    /// Presses the button of the visible panel as described above; false when none shows.
    bool PressVisibleButton() const;

    static void Reflect(Engine::TypeBuilder<KeyboardControls>&) {}

protected:
    void Update() override;
    void OnDisable() override;

private:
    void UpdateGas();
    void ReleaseGas();

    bool m_gasHeld = false;
    Engine::Handle<GasButton> m_gasButton;
};

}  // namespace Game
