/*
 * Turns a list of voices into a stereo float stream. Play appends a voice and hands out its id,
 * the setters only change values stored on voices or groups, and the next Mix or Advance acts on
 * them by running Render over the list. Voices are dropped there once they have ended or faded
 * out. One mutex guards the rate, voices and group settings; Find, TargetGains and Render take no
 * lock themselves and must be called with it held, since it is not recursive.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

// The rate is kept at 1 or more because Render divides by it. Reserving MaxVoices up front means
// Play never has to grow the vector, as it makes room before adding.
AudioMixer::AudioMixer(int sampleRate) : m_sampleRate(std::max(1, sampleRate)) { m_voices.reserve(MaxVoices); }

int AudioMixer::SampleRate() const
{
    std::lock_guard lock(m_lock);
    return m_sampleRate;
}

void AudioMixer::SetSampleRate(int sampleRate)
{
    std::lock_guard lock(m_lock);
    m_sampleRate = std::max(1, sampleRate);
}

std::uint32_t AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings)
{
    if (!clip || clip->Frames() <= 0) return 0;
    std::lock_guard lock(m_lock);
    // Voices are appended and erasing keeps their order, so the first one-shot found is the
    // oldest. If all of them loop, the oldest loop goes instead. The evicted voice is cut at once,
    // without the fade that Stop gives.
    if (m_voices.size() >= MaxVoices) {
        auto oldest = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == m_voices.end()) oldest = m_voices.begin();
        m_voices.erase(oldest);
    }
    Voice voice;
    voice.id = m_nextId++;
    // 0 means "no voice" to callers, so the counter skips it when it wraps around.
    if (m_nextId == 0) m_nextId = 1;
    voice.clip = std::move(clip);
    voice.group = settings.group;
    voice.volume = std::max(0.0f, settings.volume);
    voice.pan = std::clamp(settings.pan, -1.0f, 1.0f);
    voice.pitch = std::max(0.0f, settings.pitch);
    voice.loop = settings.loop;
    m_voices.push_back(std::move(voice));
    return m_voices.back().id;
}

AudioMixer::Voice* AudioMixer::Find(std::uint32_t id)
{
    for (Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(std::uint32_t id) const
{
    for (const Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Set(std::uint32_t id, float volume, float pan, float pitch)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = Find(id)) {
        v->volume = std::max(0.0f, volume);
        v->pan = std::clamp(pan, -1.0f, 1.0f);
        v->pitch = std::max(0.0f, pitch);
    }
}

void AudioMixer::SetPaused(std::uint32_t id, bool paused)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::Stop(std::uint32_t id)
{
    std::lock_guard lock(m_lock);
    // Only marks the voice: the next rendered block ramps it to zero, then Render reports it ended
    // and it is erased. Until then it still occupies a slot in the list.
    if (Voice* v = Find(id)) v->stopping = true;
}

void AudioMixer::StopGroup(AudioGroup group)
{
    std::lock_guard lock(m_lock);
    for (Voice& v : m_voices)
        if (group == AudioGroup::Master || v.group == group) v.stopping = true;
}

bool AudioMixer::IsPlaying(std::uint32_t id) const
{
    std::lock_guard lock(m_lock);
    const Voice* v = Find(id);
    return v && !v->stopping;
}

double AudioMixer::Position(std::uint32_t id) const
{
    std::lock_guard lock(m_lock);
    const Voice* v = Find(id);
    // The position counts clip frames, so dividing by the clip's own rate gives seconds whatever
    // the pitch: frame 22050 of a 44100 Hz clip is 0.5.
    return v && !v->stopping ? v->position / v->clip->SampleRate() : -1.0;
}

std::size_t AudioMixer::VoiceCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<std::size_t>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.stopping; }));
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume)
{
    std::lock_guard lock(m_lock);
    m_groupVolume[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::GroupVolume(AudioGroup group) const
{
    std::lock_guard lock(m_lock);
    return m_groupVolume[static_cast<std::size_t>(group)];
}

void AudioMixer::SetGroupMuted(AudioGroup group, bool muted)
{
    std::lock_guard lock(m_lock);
    m_groupMuted[static_cast<std::size_t>(group)] = muted;
}

bool AudioMixer::GroupMuted(AudioGroup group) const
{
    std::lock_guard lock(m_lock);
    return m_groupMuted[static_cast<std::size_t>(group)];
}

void AudioMixer::TargetGains(const Voice& voice, float& left, float& right) const
{
    auto gain = [&](AudioGroup g) {
        const auto i = static_cast<std::size_t>(g);
        return m_groupMuted[i] ? 0.0f : m_groupVolume[i];
    };
    float g = voice.volume * gain(AudioGroup::Master);
    // A voice placed directly in Master has had that gain applied already; multiplying again would
    // square it.
    if (voice.group != AudioGroup::Master) g *= gain(voice.group);
    // A held voice does not advance, so without this it would keep repeating one sample value as a
    // constant offset in the output.
    if (voice.stopping || voice.paused || voice.pitch <= 0.0f) g = 0.0f;
    // Panning only lowers the far side and never boosts the near one: pan 0.5 gives left 0.5g and
    // right g.
    left = g * std::min(1.0f, 1.0f - voice.pan);
    right = g * std::min(1.0f, 1.0f + voice.pan);
}

bool AudioMixer::Render(Voice& voice, float* out, int frames)
{
    const AudioClip& clip = *voice.clip;
    const double length = static_cast<double>(clip.Frames());
    // Clip frames to move per output frame. A 44100 Hz clip at pitch 1 on a 48000 Hz stream moves
    // 0.91875 frames each time.
    const double step = voice.paused ? 0.0 : static_cast<double>(voice.pitch) * clip.SampleRate() / m_sampleRate;
    float targetLeft, targetRight;
    TargetGains(voice, targetLeft, targetRight);
    if (!voice.started) {
        // A voice begins at its gain: clips are made to start from silence.
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
        voice.started = true;
    }
    // With no output or no samples the position jumps the whole block at once, so a silent clip
    // still ends on time, and the gains go straight to their targets.
    if (!out || clip.Samples().empty()) {
        voice.position += step * frames;
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
    } else {
        const std::int16_t* s = clip.Samples().data();
        const int channels = clip.Channels();
        const auto last = static_cast<std::int64_t>(clip.Frames()) - 1;
        const float rampLeft = (targetLeft - voice.gainLeft) / static_cast<float>(frames);
        const float rampRight = (targetRight - voice.gainRight) / static_cast<float>(frames);
        constexpr float scale = 1.0f / 32768.0f;
        for (int f = 0; f < frames; ++f) {
            // Checked before reading, so the index stays inside the clip. A loop keeps its
            // fractional overshoot: position 100.5 in a clip of 100 frames becomes 0.5, which
            // avoids a timing slip at the seam.
            if (voice.position >= length) {
                if (!voice.loop) break;
                voice.position = std::fmod(voice.position, length);
            }
            const auto i = static_cast<std::int64_t>(voice.position);
            const float t = static_cast<float>(voice.position - static_cast<double>(i));
            // The neighbour to blend with. At the last frame a loop blends into frame 0, while a
            // one-shot repeats its last frame rather than read past the end.
            const std::int64_t j = i < last ? i + 1 : (voice.loop ? 0 : i);
            float l, r;
            if (channels == 1) {
                // At position 10.25 this is 0.75 of sample 10 plus 0.25 of sample 11, scaled to
                // -1..1.
                l = r = (s[i] + (s[j] - s[i]) * t) * scale;
            } else {
                l = (s[2 * i] + (s[2 * j] - s[2 * i]) * t) * scale;
                r = (s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * t) * scale;
            }
            voice.gainLeft += rampLeft;
            voice.gainRight += rampRight;
            out[2 * f] += l * voice.gainLeft;
            out[2 * f + 1] += r * voice.gainRight;
            voice.position += step;
        }
        // Set exactly, so rounding in the ramp's sums doesn't carry over into the next block.
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
    }
    // One block can pass the end several times when the position jumped: 250 in a clip of 100
    // frames becomes 50.
    if (voice.loop && voice.position >= length) voice.position = std::fmod(voice.position, length);
    // Comes after the block is rendered, so the fade to zero has been written before the voice is
    // removed.
    if (voice.stopping) return false;
    return voice.loop || voice.position < length;
}

void AudioMixer::Mix(float* out, int frames)
{
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    std::lock_guard lock(m_lock);
    // The erase pass is also the render pass: each voice adds its block to the output and is
    // removed when Render says it has ended.
    std::erase_if(m_voices, [&](Voice& v) { return !Render(v, out, frames); });
}

void AudioMixer::Advance(int frames)
{
    if (frames <= 0) return;
    std::lock_guard lock(m_lock);
    std::erase_if(m_voices, [&](Voice& v) { return !Render(v, nullptr, frames); });
}

}  // namespace Engine
