/*
 * Keeps one music object alive across scenes and carries the stored sound switches over to the
 * audio groups. The setters store first and then call ApplySettings, which reads the store again,
 * so the store is the single source of truth.
 */
#include "game/feel/GameAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace Game {
namespace {

constexpr const char* SoundKey = "SettingsSound";
constexpr const char* MusicKey = "SettingsMusic";

}  // namespace

bool GameAudio::SoundOn() { return Engine::PlayerPrefs::GetInt(SoundKey, 1) != 0; }

bool GameAudio::MusicOn() { return Engine::PlayerPrefs::GetInt(MusicKey, 1) != 0; }

void GameAudio::ApplySettings()
{
    Engine::AudioSystem* audio = Engine::AudioSystem::Current();
    // With no audio system the setting is still stored, and a later poll applies it.
    if (!audio) return;
    audio->SetGroupMuted(Engine::AudioGroup::Effects, !SoundOn());
    audio->SetGroupMuted(Engine::AudioGroup::Music, !MusicOn());
}

void GameAudio::SetSoundOn(bool on)
{
    Engine::PlayerPrefs::SetInt(SoundKey, on ? 1 : 0);
    ApplySettings();
}

void GameAudio::SetMusicOn(bool on)
{
    Engine::PlayerPrefs::SetInt(MusicKey, on ? 1 : 0);
    ApplySettings();
}

void GameAudio::Awake()
{
    // The first instance to wake claims m_instance; a later one marks itself and goes.
    if (GameAudio* first = m_instance.Get(); first && first != this) {
        m_duplicate = true;
        Engine::Destroy(&GetGameObject());
        return;
    }
    m_instance = this;
    // Only this object outlives the scene: placed inside another, it leaves that hierarchy first
    // (a scene load keeps a marked object's whole root).
    GetTransform().DetachFromParent();
    Engine::DontDestroyOnLoad(&GetGameObject());
    ApplySettings();
}

void GameAudio::Update()
{
    m_sincePoll += Engine::Time::UnscaledDeltaTime();
    if (m_sincePoll < SettingsPollSeconds) return;
    m_sincePoll = 0.0f;
    ApplySettings();
}

void GameAudio::Start()
{
    // The flag keeps a copy that is on its way out from starting a second music loop.
    if (!m_duplicate && m_music) m_music->Play();
}

}  // namespace Game
