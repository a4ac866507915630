#pragma once

#include <string_view>

#include "engine/event/Event.h"

namespace Game {

/// The player's settings, kept in the persistent store under "SettingsSound" and "SettingsMusic" (int,
/// 1 on, 0 off, default 1) and "SettingsSwipeSensitivity" (float, default 1). Every read goes to the
/// store, so a value written by anyone is seen at once; the getters never return a value out of range.
/// Main thread only.
class GameSettings {
public:
    static constexpr std::string_view SoundKey = "SettingsSound";
    static constexpr std::string_view MusicKey = "SettingsMusic";
    static constexpr std::string_view SwipeSensitivityKey = "SettingsSwipeSensitivity";
    /// The swipe gate is divided by the sensitivity: 1 keeps each drag's judgement as it always was,
    /// higher values let slower drags count.
    static constexpr float MinSwipeSensitivity = 1.0f;
    static constexpr float MaxSwipeSensitivity = 4.0f;

    /// Reads the settings at start: a stored sensitivity outside [1, 4] (or not a number) is logged as a
    /// warning and written back corrected, a switch stored as anything but 0 or 1 likewise; then raises
    /// OnSettingsChanged so that listeners apply the stored values.
    static void Load();

    static bool Sound();
    static void SetSound(bool on);
    static bool Music();
    static void SetMusic(bool on);
    /// The stored sensitivity, clamped to [MinSwipeSensitivity, MaxSwipeSensitivity].
    static float SwipeSensitivity();
    /// Stores the sensitivity clamped to its range.
    static void SetSwipeSensitivity(float sensitivity);
    /// The next step of the menu's sensitivity choice (1, 1.5, 2, 3, then back to 1).
    static float NextSwipeSensitivity(float sensitivity);

    /// The one place that announces settings: raised after Load and after every setter call that
    /// changed a value. Listeners read the values through the getters above.
    static inline Engine::Event<> OnSettingsChanged;
};

}  // namespace Game
