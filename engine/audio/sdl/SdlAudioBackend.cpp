/*
 * Connects the engine's mixer to an SDL device that pulls sound through a callback, so no
 * per-frame Update is needed. Open starts SDL audio, opens the device, then installs the feed and
 * the clip decoder; Close undoes this, hooks first. The decoder relies on the open device, because
 * SDL_mixer converts loaded files to that device's format.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/reflect/ContentReport.h"

namespace Engine {
namespace {

constexpr int DeviceRate = 48000;
constexpr int DeviceChannels = 2;
constexpr int BlockFrames = 1024;

void FeedDevice(void* mixer, Uint8* stream, int bytes)
{
    // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * DeviceChannels));
}

/// Decodes through SDL_mixer, which delivers the device's format (stereo float at the device rate).
bool Decode(const std::string& path, AudioClip& clip, std::string& error)
{
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    int rate = DeviceRate, channels = DeviceChannels;
    Uint16 format = AUDIO_F32SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* floats = reinterpret_cast<const float*>(chunk->abuf);
    // Counts single samples, not frames: left and right are interleaved.
    const std::size_t count = chunk->alen / sizeof(float);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f));
    Mix_FreeChunk(chunk);
    clip.SetData(rate, channels, std::move(samples));
    return true;
}

}  // namespace

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(AudioMixer& mixer, std::string& error)
{
    if (m_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = ContentText("can't start SDL audio: {}", SDL_GetError());
        return false;
    }
    // No allowed changes: SDL converts to whatever the device wants, the mixer always writes this.
    if (Mix_OpenAudioDevice(DeviceRate, AUDIO_F32SYS, DeviceChannels, BlockFrames, nullptr, 0) != 0) {
        error = ContentText("can't open the audio device: {}", Mix_GetError());
        // Balances the successful init above, so a failed Open leaves the audio subsystem as it
        // found it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // Set before the hook below, so the first callback already mixes at the device's rate.
    mixer.SetSampleRate(DeviceRate);
    Mix_HookMusic(FeedDevice, &mixer);
    AudioClip::SetDecoder(Decode);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_description = std::string("SDL ") + (driver ? driver : "audio") + ", " + std::to_string(DeviceRate) + " Hz";
    m_open = true;
    return true;
}

void SdlAudioBackend::Close()
{
    // Makes repeated calls harmless: the destructor calls Close again after an explicit one, and
    // SDL must not be shut down twice.
    if (!m_open) return;
    Mix_HookMusic(nullptr, nullptr);
    AudioClip::SetDecoder(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_description = "closed";
}

}  // namespace Engine
