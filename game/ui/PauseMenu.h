#pragma once

#include "engine/base/Handle.h"
#include "engine/event/Event.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Game {

/// The pause button and the pause menu. The button shows while a ride is under way (RideInProgress) and
/// the menu is closed. Pause freezes game time through Time::SetPaused (the time scale stays as the
/// ride set it) and opens the menu; Resume closes it and lets time run again. The menu's buttons call
/// the methods below; its labels show the player's settings (GameSettings), read when the menu is
/// created and after every change, and every change reaches the sound mix (GameAudio::ApplySettings).
///
/// The last menu created is Instance(); a paused menu that is destroyed (a scene load) resumes time.
/// Content: "m_pauseButton" and "m_menu" (objects), "m_soundLabel", "m_musicLabel" and
/// "m_sensitivityLabel" (texts); an unset one is reported once as an error naming the field.
class PauseMenu final : public Engine::Component {
public:
    /// The live menu created last, or nullptr.
    static PauseMenu* Instance() { return m_instance.Get(); }

    /// Raised by Quit; the executable listens and ends the run (nothing listens in headless runs).
    static inline Engine::Event<> OnQuitRequested;

    /// The window gained or lost the input focus: a loss pauses with the menu showing ("Paused: the
    /// window lost focus"); a regain leaves the menu open for the player to resume. Does nothing when
    /// no menu is live.
    static void FocusChanged(bool focused);

    /// True while this menu holds the game paused.
    bool IsPaused() const { return m_paused; }
    /// Freezes game time and opens the menu; logs "Paused". Does nothing when already paused.
    void Pause();
    /// Closes the menu and lets game time run; logs "Resumed". Does nothing when not paused.
    void Resume();
    /// Pause when running, Resume when paused (Esc and P).
    void TogglePause();
    /// Resumes and restarts the level (GameManager::Restart).
    void RestartLevel();
    /// Switch the sound effects or the music on or off, stored at once.
    void ToggleSound();
    void ToggleMusic();
    /// Steps the swipe sensitivity through 1x, 1.5x, 2x, 3x and back to 1x.
    void CycleSwipeSensitivity();
    /// Logs "Quit requested" and raises OnQuitRequested.
    void Quit();

    static void Reflect(Engine::TypeBuilder<PauseMenu>& t)
    {
        t.Field("m_pauseButton", &PauseMenu::m_pauseButton)
            .Field("m_menu", &PauseMenu::m_menu)
            .Field("m_soundLabel", &PauseMenu::m_soundLabel)
            .Field("m_musicLabel", &PauseMenu::m_musicLabel)
            .Field("m_sensitivityLabel", &PauseMenu::m_sensitivityLabel)
            .Method("Pause", &PauseMenu::Pause)
            .Method("Resume", &PauseMenu::Resume)
            .Method("TogglePause", &PauseMenu::TogglePause)
            .Method("RestartLevel", &PauseMenu::RestartLevel)
            .Method("ToggleSound", &PauseMenu::ToggleSound)
            .Method("ToggleMusic", &PauseMenu::ToggleMusic)
            .Method("CycleSwipeSensitivity", &PauseMenu::CycleSwipeSensitivity)
            .Method("Quit", &PauseMenu::Quit);
    }

protected:
    /// Registers, checks the stored settings (GameSettings::Load) and closes the menu.
    void Awake() override;
    void Start() override;
    /// Shows the pause button while a ride is under way and the menu is closed.
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLabels();
    void OnSettingsChanged();

    Engine::Handle<Engine::GameObject> m_pauseButton;
    Engine::Handle<Engine::GameObject> m_menu;
    Engine::Handle<Engine::UI::Text> m_soundLabel;
    Engine::Handle<Engine::UI::Text> m_musicLabel;
    Engine::Handle<Engine::UI::Text> m_sensitivityLabel;
    bool m_paused = false;
    static inline Engine::Handle<PauseMenu> m_instance;
};

}  // namespace Game
