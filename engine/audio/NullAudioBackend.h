#pragma once

#include "engine/audio/IAudioBackend.h"

namespace Engine {

/// No device: every frame moves the voices on by the frame's unscaled time, so one-shots end and
/// positions advance exactly as they would be heard, repeatably in headless runs.
class NullAudioBackend final : public IAudioBackend {
public:
    bool Open(AudioMixer& mixer, std::string& error) override;
    void Close() override {}
    void Update(AudioMixer& mixer, float unscaledSeconds) override;
    std::string Description() const override { return "no device"; }

private:
    double m_pendingFrames = 0.0;
};

}  // namespace Engine
