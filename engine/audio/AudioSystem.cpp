/*
 * Keeps the mixer and one backend, which is never null after construction: a failed or absent
 * backend is replaced by NullAudioBackend. Sources and listeners add themselves to handle lists.
 * Each late update prunes dead sources, lets the remaining ones adjust their voices in the mixer,
 * then runs the backend. Clip starts go into a bounded record that can be queried by name.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

AudioSystem::AudioSystem() : m_backend(std::make_unique<NullAudioBackend>())
{
    std::string unused;
    m_backend->Open(m_mixer, unused);
}

// Closing here, before any member is destroyed, stops the backend from reading m_mixer while it
// still exists.
AudioSystem::~AudioSystem() { m_backend->Close(); }

AudioSystem* AudioSystem::Current()
{
    World* world = World::Current();
    return world ? &world->System<AudioSystem>() : nullptr;
}

float AudioSystem::PitchTimeScale() { return Time::IsPaused() ? 0.0f : Time::TimeScale(); }

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend)
{
    // The old backend closes before the new one opens, so two never feed from the same mixer at
    // once.
    m_backend->Close();
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    std::string error;
    if (!m_backend->Open(m_mixer, error)) {
        Log::Warning(ContentText("No sound: {}", error));
        m_backend = std::make_unique<NullAudioBackend>();
        m_backend->Open(m_mixer, error);
    }
}

std::uint32_t AudioSystem::PlayClip(const std::shared_ptr<AudioClip>& clip, AudioGroup group, float volume, float pitch)
{
    if (!clip) return 0;
    AudioMixer::VoiceSettings settings;
    settings.volume = volume;
    settings.pitch = pitch;
    settings.group = group;
    // The pitch is passed as given, without PitchTimeScale, and the clip is not added to
    // m_sources, so OnLateUpdate doesn't adjust this voice.
    const std::uint32_t voice = m_mixer.Play(clip, settings);
    Record({clip->Name(), "", group, volume, pitch, false, Time::ElapsedTime(), Time::FrameCount()});
    return voice;
}

std::vector<AudioSystem::PlayedClip> AudioSystem::PlayedOf(const std::string& clip) const
{
    std::vector<PlayedClip> out;
    for (const PlayedClip& p : m_played)
        if (p.clip == clip) out.push_back(p);
    return out;
}

void AudioSystem::Record(PlayedClip played)
{
    // Makes room before adding: with 4096 entries held, the next start pushes out the oldest.
    if (m_played.size() >= RecordLimit) m_played.pop_front();
    m_played.push_back(std::move(played));
}

void AudioSystem::AddSource(AudioSource& source) { m_sources.emplace_back(&source); }

void AudioSystem::RemoveSource(AudioSource& source)
{
    // Compares Raw() because Get() gives nullptr once the target's life token has expired, and
    // such an entry would then not be found.
    std::erase_if(m_sources, [&](const Handle<AudioSource>& h) { return h.Raw() == &source; });
}

void AudioSystem::AddListener(AudioListener& listener) { m_listeners.emplace_back(&listener); }

void AudioSystem::RemoveListener(AudioListener& listener)
{
    std::erase_if(m_listeners, [&](const Handle<AudioListener>& h) { return h.Raw() == &listener; });
}

AudioListener* AudioSystem::Listener() const
{
    for (const Handle<AudioListener>& listener : m_listeners)
        if (listener && listener->IsActiveAndEnabled()) return listener.Get();
    return nullptr;
}

void AudioSystem::OnLateUpdate(World&)
{
    // Must precede the loop below, as reaching through an expired handle raises an assertion.
    std::erase_if(m_sources, [](const Handle<AudioSource>& h) { return !h.IsValid(); });
    if (!m_sources.empty()) {
        const AudioListener* listener = Listener();
        const float timeScale = PitchTimeScale();
        for (const Handle<AudioSource>& source : m_sources) source->UpdateVoices(m_mixer, listener, timeScale);
    }
    // Runs even without sources, since PlayClip voices need it too, and on unscaled time, so a
    // pause doesn't stop the backend.
    m_backend->Update(m_mixer, Time::UnscaledDeltaTime());
}

}  // namespace Engine
