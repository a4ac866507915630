/*
 * Turns button presses, key presses and a lost window focus into one paused flag, and keeps the
 * engine clock, the menu and the pause button in step with it. Settings travel in a loop: a toggle
 * writes to GameSettings, whose change event comes back to OnSettingsChanged, which rewrites the
 * labels and reapplies the audio. Awake registers the instance that FocusChanged looks up, and the
 * subscription made in Start is undone in OnDestroy.
 */
#include "game/ui/PauseMenu.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/time/Time.h"
#include "game/feel/GameAudio.h"
#include "game/flow/FieldReport.h"
#include "game/flow/GameManager.h"
#include "game/ui/GameSettings.h"
#include "game/ui/RideState.h"

namespace Game {
namespace {

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// Calls SetActive only when the state differs, so Update can run this every frame; a null object
// is skipped.
void SetShown(Engine::GameObject* object, bool shown)
{
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void PauseMenu::FocusChanged(bool focused)
{
    PauseMenu* menu = Instance();
    // Pause has its own guard, but checking here as well keeps the focus message out of the log
    // when the menu is already open.
    if (focused || !menu || menu->m_paused) return;
    Engine::Log::Info("Paused: the window lost focus");
    menu->Pause();
}

void PauseMenu::Awake()
{
    m_instance = this;
    GameSettings::Load();
    SetShown(m_menu.Get(), false);
    SetShown(m_pauseButton.Get(), false);
}

void PauseMenu::Start()
{
    if (!m_menu) ReportField(*this, "m_menu", "is not set; pausing shows no menu");
    if (!m_pauseButton) ReportField(*this, "m_pauseButton", "is not set; there is no pause button on screen");
    GameSettings::OnSettingsChanged.Subscribe(this, &PauseMenu::OnSettingsChanged);
    ShowLabels();
}

void PauseMenu::OnDestroy()
{
    GameSettings::OnSettingsChanged.Unsubscribe(this, &PauseMenu::OnSettingsChanged);
    // Only a menu that holds the pause lifts it, so destroying an unpaused one leaves the clock
    // alone.
    if (m_paused) Engine::Time::SetPaused(false);
}

void PauseMenu::Update() { SetShown(m_pauseButton.Get(), !m_paused && RideInProgress()); }

void PauseMenu::Pause()
{
    if (m_paused) return;
    m_paused = true;
    Engine::Time::SetPaused(true);
    // Hides the button at once instead of on the next Update. Resume doesn't show it again,
    // because Update first has to check that a ride is still under way.
    SetShown(m_pauseButton.Get(), false);
    SetShown(m_menu.Get(), true);
    ShowLabels();
    Engine::Log::Info("Paused");
}

void PauseMenu::Resume()
{
    if (!m_paused) return;
    m_paused = false;
    Engine::Time::SetPaused(false);
    SetShown(m_menu.Get(), false);
    Engine::Log::Info("Resumed");
}

void PauseMenu::TogglePause()
{
    if (m_paused) Resume();
    else Pause();
}

void PauseMenu::RestartLevel()
{
    // Resuming first means the level restarts with the clock running and the menu closed, and it
    // does nothing if the game wasn't paused.
    Resume();
    if (GameManager* manager = GameManager::Instance()) manager->Restart();
    else Engine::Log::Error(Engine::ComponentText(*this, "found no GameManager to restart the level"));
}

void PauseMenu::ToggleSound() { GameSettings::SetSound(!GameSettings::Sound()); }

void PauseMenu::ToggleMusic() { GameSettings::SetMusic(!GameSettings::Music()); }

void PauseMenu::CycleSwipeSensitivity()
{
    GameSettings::SetSwipeSensitivity(GameSettings::NextSwipeSensitivity(GameSettings::SwipeSensitivity()));
}

void PauseMenu::Quit()
{
    Engine::Log::Info("Quit requested");
    OnQuitRequested.Invoke();
}

void PauseMenu::OnSettingsChanged()
{
    ShowLabels();
    GameAudio::ApplySettings();
}

void PauseMenu::ShowLabels()
{
    if (Engine::UI::Text* label = m_soundLabel.Get()) label->SetText(fmt::format("SOUND: {}", OnOff(GameSettings::Sound())));
    if (Engine::UI::Text* label = m_musicLabel.Get()) label->SetText(fmt::format("MUSIC: {}", OnOff(GameSettings::Music())));
    if (Engine::UI::Text* label = m_sensitivityLabel.Get())
        label->SetText(fmt::format("SWIPE SENSITIVITY: {}x", GameSettings::SwipeSensitivity()));
}

}  // namespace Game
