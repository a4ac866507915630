#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioListener;
class AudioMixer;

/// How a spatial source fades with distance from the listener.
enum class AudioRolloff { Logarithmic = 0, Linear = 1 };

/// Plays clips from its object. Play() starts its clip (looping or not) and replaces what Play()
/// started before; PlayOneShot() adds a voice of any clip on top, which ends by itself. Each frame,
/// after the camera has moved, the audio system sets every voice's gain, pan and pitch from the
/// source's settings:
/// - gain: volume x falloff, where falloff blends by m_spatialBlend (0: none, 1: full) between 1 and
///   the rolloff at the listener's distance (Logarithmic: minDistance / distance; Linear: 1 at
///   minDistance to 0 at maxDistance; both 1 closer than minDistance and 0 past maxDistance);
/// - pan: the direction to the source along the listener's right axis, times m_spatialBlend;
/// - pitch: m_pitch, times the world's time scale when m_timeScalePitch is set (slow motion sounds
///   slow; at time scale 0, or while the game is paused, the voice holds silently and goes on when
///   time runs again).
/// Disabling the source or its object stops its voices; with m_playOnAwake the clip starts at every
/// enable. Every start is written to the audio system's record (AudioSystem::Played()).
///
/// Content: {"type": "AudioSource", "m_clip": {"clip": "Hum"}, "m_group": "Effects", "m_volume": 1,
/// "m_pitch": 1, "m_loop": false, "m_playOnAwake": false, "m_spatialBlend": 0, "m_minDistance": 1,
/// "m_maxDistance": 500, "m_rolloff": "Logarithmic", "m_timeScalePitch": false, "m_mute": false}.
class AudioSource final : public Component {
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    /// The clip Play() starts; changing it does not touch what plays.
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    AudioGroup Group() const { return m_group; }
    void SetGroup(AudioGroup group) { m_group = group; }
    /// Loudness, 0..1 (clamped).
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Playback speed (0.5 = an octave down and twice as long); 0 or more.
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch < 0.0f ? 0.0f : pitch; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    /// 0: heard the same everywhere; 1: fully placed at the object (falloff and pan).
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Distances of the falloff in metres (see the class comment).
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float metres) { m_minDistance = metres; }
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float metres) { m_maxDistance = metres; }
    AudioRolloff Rolloff() const { return m_rolloff; }
    void SetRolloff(AudioRolloff rolloff) { m_rolloff = rolloff; }
    /// Whether the global time scale reaches the pitch.
    bool TimeScalePitch() const { return m_timeScalePitch; }
    void SetTimeScalePitch(bool follow) { m_timeScalePitch = follow; }
    /// A muted source plays on silently.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }

    /// Starts the clip from its beginning (stopping what Play started before). Nothing without a clip
    /// or on an inactive source.
    void Play();
    /// Adds a voice of `clip` at volume x `volumeScale` that plays once; does not touch Play's voice.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Ends every voice of this source (fading out over a few milliseconds).
    void Stop();
    /// Holds Play's voice where it is, or lets it go on.
    void Pause();
    void UnPause();
    /// Whether Play's voice is playing (paused counts).
    bool IsPlaying() const;
    /// Seconds into Play's clip (at its own speed), or -1 when it is not playing.
    double PlaybackTime() const;

    /// Gain, pan and pitch of this source's voices for `listener` (may be nullptr); called every frame
    /// by the audio system, which passes the time scale.
    void ComputeMix(const AudioListener* listener, float timeScale, float& gain, float& pan, float& pitch) const;
    /// Updates this source's voices in `mixer` and forgets ended one-shots (audio system, every frame).
    void UpdateVoices(AudioMixer& mixer, const AudioListener* listener, float timeScale);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::uint32_t Start(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop);

    std::shared_ptr<AudioClip> m_clip;
    AudioGroup m_group = AudioGroup::Effects;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = false;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    AudioRolloff m_rolloff = AudioRolloff::Logarithmic;
    bool m_timeScalePitch = false;
    bool m_mute = false;

    std::uint32_t m_voice = 0;
    /// One-shot voices with their volume scale.
    std::vector<std::pair<std::uint32_t, float>> m_oneShots;
    bool m_registered = false;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::AudioRolloff, {Engine::AudioRolloff::Logarithmic, "Logarithmic"},
                  {Engine::AudioRolloff::Linear, "Linear"});
