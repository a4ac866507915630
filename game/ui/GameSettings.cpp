/*
 * Passes the player's settings straight through to PlayerPrefs, keeping no copy in memory. Load
 * repairs bad stored values before it raises the change event, so listeners start from corrected
 * ones. Setters compare with the store first and raise the event only when they write.
 */
#include "game/ui/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace Game {
namespace {

// Must stay in rising order, since NextSwipeSensitivity takes the first step above the current
// value.
constexpr float SensitivitySteps[] = {1.0f, 1.5f, 2.0f, 3.0f};

bool InRange(float sensitivity)
{
    // NaN fails both comparisons, so Load treats it as out of range and repairs it.
    return sensitivity >= GameSettings::MinSwipeSensitivity && sensitivity <= GameSettings::MaxSwipeSensitivity;
}

float Clamp(float sensitivity)
{
    // std::clamp would hand NaN back unchanged.
    if (std::isnan(sensitivity)) return GameSettings::MinSwipeSensitivity;
    return std::clamp(sensitivity, GameSettings::MinSwipeSensitivity, GameSettings::MaxSwipeSensitivity);
}

bool ReadSwitch(std::string_view key) { return Engine::PlayerPrefs::GetInt(key, 1) != 0; }

void WriteSwitch(std::string_view key, bool on)
{
    // A missing key reads as on, so HasKey is asked as well: switching on a setting that was never
    // stored still writes 1 and raises the event.
    if (ReadSwitch(key) == on && Engine::PlayerPrefs::HasKey(key)) return;
    Engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    GameSettings::OnSettingsChanged.Invoke();
}

void CheckSwitch(std::string_view key)
{
    // A missing key is left missing, and the readers' default of 1 applies.
    if (!Engine::PlayerPrefs::HasKey(key)) return;
    const int stored = Engine::PlayerPrefs::GetInt(key, 1);
    if (stored == 0 || stored == 1) return;
    Engine::Log::Warning(fmt::format("Setting \"{}\" is {}; it must be 0 or 1, so it is set to 1", key, stored));
    Engine::PlayerPrefs::SetInt(key, 1);
}

}  // namespace

void GameSettings::Load()
{
    CheckSwitch(SoundKey);
    CheckSwitch(MusicKey);
    if (Engine::PlayerPrefs::HasKey(SwipeSensitivityKey)) {
        const float stored = Engine::PlayerPrefs::GetFloat(SwipeSensitivityKey, 1.0f);
        if (!InRange(stored)) {
            const float fixed = Clamp(stored);
            Engine::Log::Warning(fmt::format("Setting \"{}\" is {}; it must be from {} to {}, so it is set to {}", SwipeSensitivityKey,
                                             stored, MinSwipeSensitivity, MaxSwipeSensitivity, fixed));
            Engine::PlayerPrefs::SetFloat(SwipeSensitivityKey, fixed);
        }
    }
    OnSettingsChanged.Invoke();
}

bool GameSettings::Sound() { return ReadSwitch(SoundKey); }

void GameSettings::SetSound(bool on) { WriteSwitch(SoundKey, on); }

bool GameSettings::Music() { return ReadSwitch(MusicKey); }

void GameSettings::SetMusic(bool on) { WriteSwitch(MusicKey, on); }

float GameSettings::SwipeSensitivity() { return Clamp(Engine::PlayerPrefs::GetFloat(SwipeSensitivityKey, 1.0f)); }

void GameSettings::SetSwipeSensitivity(float sensitivity)
{
    const float value = Clamp(sensitivity);
    // Compares clamped values, so asking for 10 while 4 is stored writes nothing and stays silent.
    if (Engine::PlayerPrefs::HasKey(SwipeSensitivityKey) && SwipeSensitivity() == value) return;
    Engine::PlayerPrefs::SetFloat(SwipeSensitivityKey, value);
    OnSettingsChanged.Invoke();
}

float GameSettings::NextSwipeSensitivity(float sensitivity)
{
    // The small margin absorbs float rounding: 1.49999 counts as 1.5 and moves on to 2. A value
    // between steps goes up to the next one, and 3 or more wraps to 1.
    for (float step : SensitivitySteps)
        if (step > sensitivity + 1e-4f) return step;
    return SensitivitySteps[0];
}

}  // namespace Game
