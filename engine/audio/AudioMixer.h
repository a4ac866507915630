#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"

namespace Engine {

/// The engine's software mixer: plays clips as voices into an interleaved stereo float stream at the
/// device's rate, resampling each voice by its pitch (linear interpolation), so pitch is a playback
/// speed (0.5 sounds an octave lower and lasts twice as long; 0 holds the voice silent where it is).
///
/// Gains move smoothly: a change of volume, pan, group volume or mute ramps over one mixed block, and
/// a stopped voice fades out over one block, so nothing clicks. A voice's gain is its volume, its pan
/// (-1 left .. 1 right, 0 both sides at full), its group's volume and Master's; a muted group is silent.
///
/// Thread safety: every method may be called from any thread; the device's thread calls Mix while the
/// main thread starts and updates voices (one lock, held briefly). Nothing is allocated while mixing.
class AudioMixer {
public:
    /// Voices playing at once; a start past this takes the place of the oldest one-shot voice.
    static constexpr std::size_t MaxVoices = 48;

    /// How a voice starts.
    struct VoiceSettings {
        float volume = 1.0f;
        float pan = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        AudioGroup group = AudioGroup::Effects;
    };

    explicit AudioMixer(int sampleRate = 48000);

    /// Frames per second of the output stream (set by the backend when it opens its device).
    int SampleRate() const;
    void SetSampleRate(int sampleRate);

    /// Starts a voice of `clip` from its beginning; its id (never 0), or 0 for no clip or an empty one.
    std::uint32_t Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    /// Changes a playing voice's volume, pan and pitch (an ended voice is ignored).
    void Set(std::uint32_t voice, float volume, float pan, float pitch);
    /// Holds a voice where it is (silently) or lets it go on.
    void SetPaused(std::uint32_t voice, bool paused);
    /// Fades a voice out and ends it.
    void Stop(std::uint32_t voice);
    /// Ends every voice of `group` (Master: every voice).
    void StopGroup(AudioGroup group);
    /// Whether the voice is still playing (paused counts; fading out after Stop does not).
    bool IsPlaying(std::uint32_t voice) const;
    /// Seconds into the clip of a playing voice (at pitch 1 speed), or -1.
    double Position(std::uint32_t voice) const;
    /// Voices playing now.
    std::size_t VoiceCount() const;

    /// A group's volume (0..1, default 1) and mute; Master scales every group.
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const;
    void SetGroupMuted(AudioGroup group, bool muted);
    bool GroupMuted(AudioGroup group) const;

    /// Adds `frames` frames of every voice into `out` (interleaved left, right), which is cleared first.
    void Mix(float* out, int frames);
    /// Moves every voice on by `frames` frames without producing sound (runs without a device).
    void Advance(int frames);

private:
    struct Voice {
        std::uint32_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        AudioGroup group = AudioGroup::Effects;
        double position = 0.0;
        float volume = 1.0f, pan = 0.0f, pitch = 1.0f;
        float gainLeft = 0.0f, gainRight = 0.0f;
        bool loop = false, paused = false, stopping = false, started = false;
    };

    /// Gains a voice should have now (before ramping).
    void TargetGains(const Voice& voice, float& left, float& right) const;
    /// Moves one voice on by `frames`, adding into `out` when given; false once it has ended.
    bool Render(Voice& voice, float* out, int frames);
    Voice* Find(std::uint32_t id);
    const Voice* Find(std::uint32_t id) const;

    mutable std::mutex m_lock;
    int m_sampleRate;
    std::uint32_t m_nextId = 1;
    std::vector<Voice> m_voices;
    std::array<float, AudioGroupCount> m_groupVolume{1.0f, 1.0f, 1.0f};
    std::array<bool, AudioGroupCount> m_groupMuted{};
};

}  // namespace Engine
