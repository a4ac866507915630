#pragma once

#include <string>

namespace Engine {

class AudioMixer;

/// Where the mixer's sound goes: a device (SdlAudioBackend, linked only into window and offscreen
/// runs) or nowhere (NullAudioBackend, headless runs and tests). Owned by the AudioSystem; Open and
/// Close pair up, on the main thread.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    /// Starts feeding the device from `mixer` (and sets its sample rate); false with `error` when
    /// there is no device, in which case the system runs without one.
    virtual bool Open(AudioMixer& mixer, std::string& error) = 0;
    /// Stops feeding the device; the mixer is not touched afterwards.
    virtual void Close() = 0;
    /// Once per frame on the main thread, with the frame's unscaled seconds.
    virtual void Update(AudioMixer& mixer, float unscaledSeconds) {}
    /// What plays the sound, for the log ("no device", "SDL pulseaudio, 48000 Hz").
    virtual std::string Description() const = 0;
};

}  // namespace Engine
