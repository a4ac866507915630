#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// The game's music and its sound settings. The first GameAudio lives for the whole run (it survives
/// scene loads, so the music plays on through level changes); the copies that later scene loads
/// bring remove themselves. When it starts it applies the player's settings and starts the music
/// loop: the AudioSource m_music (a looping source of the Music group, not playing on awake).
///
/// Settings: the player store's "SettingsSound" (effects) and "SettingsMusic" (int, 1 = on, the
/// default; 0 = off) mute the Effects and Music groups. They are read at start and again every
/// SettingsPollSeconds of unscaled time (paused games included), so a settings screen only has to
/// store the keys; SetSoundOn / SetMusicOn store and apply at once.
///
/// Content: {"type": "GameAudio", "m_music": {"ref": "<object with the music AudioSource>"}}.
class GameAudio final : public Engine::Component {
public:
    /// Reads "SettingsSound" and "SettingsMusic" and mutes or unmutes the current world's groups.
    static void ApplySettings();
    /// Stores the setting and applies it.
    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);
    /// The stored settings (true when the key is missing).
    static bool SoundOn();
    static bool MusicOn();

    /// How often the stored settings are read again, in seconds of unscaled time.
    static constexpr float SettingsPollSeconds = 0.1f;

    /// The live instance, or nullptr.
    static GameAudio* Instance() { return m_instance.Get(); }

    static void Reflect(Engine::TypeBuilder<GameAudio>& t)
    {
        t.Field("m_music", &GameAudio::m_music);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Engine::AudioSource> m_music;
    bool m_duplicate = false;
    float m_sincePoll = 0.0f;
    static inline Engine::Handle<GameAudio> m_instance;
};

}  // namespace Game
