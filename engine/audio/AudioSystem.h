#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/base/Handle.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class AudioListener;
class AudioSource;

/// The world's sound: the mixer, its backend (no device until SetBackend gives it one) and the record
/// of every clip started. Every late frame, after the camera rig, it sets each playing source's gain,
/// pan and pitch from the listener and the time scale, then lets the backend run. Survives scene loads
/// like every system; sources and one-shots of destroyed objects stop with them, while PlayClip voices
/// (interface sounds) play on through a scene load.
class AudioSystem final : public IWorldSystem {
public:
    /// One started clip, as the record keeps it.
    struct PlayedClip {
        std::string clip;    ///< the clip's name ("Hit")
        std::string source;  ///< the name of the source's object ("" for PlayClip)
        AudioGroup group = AudioGroup::Effects;
        float volume = 1.0f;  ///< the source's volume x the one-shot's scale, before falloff and groups
        float pitch = 1.0f;   ///< the pitch it started at, time scale included
        bool loop = false;
        double time = 0.0;         ///< scaled game time of the frame it started in (Time::ElapsedTime)
        std::int64_t frame = 0;    ///< that frame's number (Time::FrameCount)
    };
    /// The record keeps this many latest starts.
    static constexpr std::size_t RecordLimit = 4096;

    /// A system without a device.
    AudioSystem();
    ~AudioSystem() override;

    /// The current world's audio system, created there when it has none; nullptr without a world.
    static AudioSystem* Current();
    /// The time scale that reaches the pitch of sources following it: the clock's, or 0 while the game
    /// is paused (their voices hold, silent, until it goes on).
    static float PitchTimeScale();

    /// Replaces the backend (closing the old one). When the new one can't open, a warning names the
    /// reason and the system goes on without a device. nullptr: no device.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    const IAudioBackend& Backend() const { return *m_backend; }
    AudioMixer& Mixer() { return m_mixer; }

    /// Group volumes and mutes (shortcuts to the mixer).
    void SetGroupVolume(AudioGroup group, float volume) { m_mixer.SetGroupVolume(group, volume); }
    void SetGroupMuted(AudioGroup group, bool muted) { m_mixer.SetGroupMuted(group, muted); }
    bool GroupMuted(AudioGroup group) const { return m_mixer.GroupMuted(group); }

    /// Plays `clip` once, not placed and not tied to any object (interface sounds); the voice id or 0.
    std::uint32_t PlayClip(const std::shared_ptr<AudioClip>& clip, AudioGroup group, float volume = 1.0f, float pitch = 1.0f);

    /// Every start, oldest first (at most RecordLimit). Transient: don't keep references across frames.
    const std::deque<PlayedClip>& Played() const { return m_played; }
    /// Starts of the named clip, in order.
    std::vector<PlayedClip> PlayedOf(const std::string& clip) const;
    void ClearPlayed() { m_played.clear(); }
    /// Writes one start to the record (sources call it).
    void Record(PlayedClip played);

    /// Sources and listeners sign in while they are enabled and active.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// The listener sources are heard from: the first enabled one on an active object, or nullptr.
    AudioListener* Listener() const;

    void OnLateUpdate(World& world) override;

private:
    AudioMixer m_mixer;
    std::unique_ptr<IAudioBackend> m_backend;
    std::vector<Handle<AudioSource>> m_sources;
    std::vector<Handle<AudioListener>> m_listeners;
    std::deque<PlayedClip> m_played;
};

}  // namespace Engine
