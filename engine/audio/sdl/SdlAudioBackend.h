#pragma once

#include <string>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

/// Sound through SDL2_mixer: opens the default device (SDL_AUDIODRIVER chooses the driver; "dummy"
/// plays into nothing at real-time pace) as 48 kHz stereo float, and feeds it from the engine's mixer
/// through SDL_mixer's music hook. SDL_mixer itself only opens the device and decodes the formats
/// the engine doesn't read (OGG Vorbis): it has no pitch, which the engine's mixer provides.
/// Linked only into window and offscreen runs (target orvik_engine_audio_sdl).
class SdlAudioBackend final : public IAudioBackend {
public:
    ~SdlAudioBackend() override;
    bool Open(AudioMixer& mixer, std::string& error) override;
    void Close() override;
    std::string Description() const override { return m_description; }

private:
    bool m_open = false;
    std::string m_description = "closed";
};

}  // namespace Engine
