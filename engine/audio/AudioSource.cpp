/*
 * Drives mixer voices from a component's settings. Play and PlayOneShot go through Start, which
 * computes the first mix and returns a mixer id; the source keeps only those ids, one for Play and
 * a list for one-shots. UpdateVoices then recomputes the mix, pushes it to the voices and forgets
 * the ids of those that have ended. An id of 0 means no voice, and each method that needs the
 * audio system copes with there being none.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace Engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t)
{
    t.Field("m_clip", &AudioSource::m_clip)
        .Field("m_group", &AudioSource::m_group)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake)
        .Field("m_spatialBlend", &AudioSource::m_spatialBlend)
        .Field("m_minDistance", &AudioSource::m_minDistance)
        .Field("m_maxDistance", &AudioSource::m_maxDistance)
        .Field("m_rolloff", &AudioSource::m_rolloff)
        .Field("m_timeScalePitch", &AudioSource::m_timeScalePitch)
        .Field("m_mute", &AudioSource::m_mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetSpatialBlend(float blend) { m_spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::OnEnable()
{
    if (AudioSystem* audio = AudioSystem::Current()) {
        audio->AddSource(*this);
        // Remembers that the source was really added, so OnDisable removes it only in that case.
        m_registered = true;
    }
    if (m_playOnAwake) Play();
}

void AudioSource::OnDisable()
{
    // The voices live in the mixer and would play on without their source, so they are stopped
    // before it leaves the system.
    Stop();
    if (m_registered)
        if (AudioSystem* audio = AudioSystem::Current()) audio->RemoveSource(*this);
    m_registered = false;
}

void AudioSource::OnDestroy() { Stop(); }

std::uint32_t AudioSource::Start(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop)
{
    AudioSystem* audio = AudioSystem::Current();
    if (!clip || !audio || !IsActiveAndEnabled()) return 0;
    float gain, pan, pitch;
    // The mix is computed before the voice exists because a new voice begins directly at its gain;
    // waiting for the next update would let a distant sound start too loud.
    ComputeMix(audio->Listener(), AudioSystem::PitchTimeScale(), gain, pan, pitch);
    AudioMixer::VoiceSettings settings;
    settings.volume = gain * volumeScale;
    settings.pan = pan;
    settings.pitch = pitch;
    settings.loop = loop;
    settings.group = m_group;
    const std::uint32_t voice = audio->Mixer().Play(clip, settings);
    // The recorded volume leaves out mute and falloff, so a muted or far-off source is still
    // logged with the loudness it asked for. The entry is written even if the mixer returned 0 for
    // an empty clip.
    audio->Record({clip->Name(), GetGameObject().Name(), m_group, m_volume * volumeScale, pitch, loop, Engine::Time::ElapsedTime(),
                   Engine::Time::FrameCount()});
    return voice;
}

void AudioSource::Play()
{
    AudioSystem* audio = AudioSystem::Current();
    // The old voice must be stopped before its id is overwritten, or nothing here could reach it
    // again. It fades out while the new one starts; one-shots are left alone.
    if (audio && m_voice) audio->Mixer().Stop(m_voice);
    m_voice = Start(m_clip, 1.0f, m_loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    // The scale is kept beside the id because UpdateVoices sets the volume afresh and has to
    // multiply it in again. A start that failed returns 0 and is not stored.
    if (const std::uint32_t voice = Start(clip, std::max(0.0f, volumeScale), false)) m_oneShots.emplace_back(voice, std::max(0.0f, volumeScale));
}

void AudioSource::Stop()
{
    AudioSystem* audio = AudioSystem::Current();
    if (audio) {
        if (m_voice) audio->Mixer().Stop(m_voice);
        for (const auto& shot : m_oneShots) audio->Mixer().Stop(shot.first);
    }
    // The ids are forgotten at once, while the mixer finishes the fades by itself. This also makes
    // a second Stop, as from OnDestroy after OnDisable, do nothing.
    m_voice = 0;
    m_oneShots.clear();
}

void AudioSource::Pause()
{
    // The id is kept, so UnPause can resume the same voice. One-shots are not paused.
    if (AudioSystem* audio = AudioSystem::Current(); audio && m_voice) audio->Mixer().SetPaused(m_voice, true);
}

void AudioSource::UnPause()
{
    if (AudioSystem* audio = AudioSystem::Current(); audio && m_voice) audio->Mixer().SetPaused(m_voice, false);
}

bool AudioSource::IsPlaying() const
{
    AudioSystem* audio = AudioSystem::Current();
    return audio && m_voice && audio->Mixer().IsPlaying(m_voice);
}

double AudioSource::PlaybackTime() const
{
    AudioSystem* audio = AudioSystem::Current();
    return audio && m_voice ? audio->Mixer().Position(m_voice) : -1.0;
}

void AudioSource::ComputeMix(const AudioListener* listener, float timeScale, float& gain, float& pan, float& pitch) const
{
    pitch = m_pitch * (m_timeScalePitch ? timeScale : 1.0f);
    gain = m_mute ? 0.0f : m_volume;
    pan = 0.0f;
    // Without a listener, or with no blend, the plain volume and a centred pan stand.
    if (!listener || m_spatialBlend <= 0.0f) return;
    const Transform& ears = listener->GetTransform();
    const glm::vec3 offset = GetTransform().Position() - ears.Position();
    const float distance = glm::length(offset);
    // The small floor keeps the logarithmic ratio above zero when the minimum distance is zero or
    // negative.
    const float nearest = std::max(m_minDistance, 1e-3f);
    float falloff = 1.0f;
    // With distances 2 and 10 and the source 4 away, Logarithmic gives 2 / 4 = 0.5 and Linear
    // gives 1 - 2 / 8 = 0.75. The maximum is tested first, so it wins even if it is below the
    // minimum.
    if (distance >= m_maxDistance) falloff = 0.0f;
    else if (distance > nearest)
        falloff = m_rolloff == AudioRolloff::Linear ? 1.0f - (distance - nearest) / std::max(m_maxDistance - nearest, 1e-3f)
                                                    : nearest / distance;
    // Moves from 1 towards the falloff by the blend: falloff 0.5 at blend 0.5 scales the gain by
    // 0.75.
    gain *= 1.0f + (falloff - 1.0f) * m_spatialBlend;
    // The direction is undefined when source and listener coincide, so the pan stays centred there
    // instead of dividing by zero.
    if (distance > 1e-4f) pan = glm::dot(offset / distance, ears.Right()) * m_spatialBlend;
}

void AudioSource::UpdateVoices(AudioMixer& mixer, const AudioListener* listener, float timeScale)
{
    if (m_voice == 0 && m_oneShots.empty()) return;
    float gain, pan, pitch;
    ComputeMix(listener, timeScale, gain, pan, pitch);
    if (m_voice) {
        // Looping is not passed on here, so a changed loop setting counts from the next Play. A
        // voice that has ended, been evicted or been stopped through its group clears the id.
        if (mixer.IsPlaying(m_voice)) mixer.Set(m_voice, gain, pan, pitch);
        else m_voice = 0;
    }
    std::erase_if(m_oneShots, [&](const std::pair<std::uint32_t, float>& shot) {
        if (!mixer.IsPlaying(shot.first)) return true;
        mixer.Set(shot.first, gain * shot.second, pan, pitch);
        return false;
    });
}

}  // namespace Engine
