/*
 * Stands in for a device by turning elapsed time into mixer frames.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace Engine {

bool NullAudioBackend::Open(AudioMixer&, std::string&)
{
    m_pendingFrames = 0.0;
    return true;
}

void NullAudioBackend::Update(AudioMixer& mixer, float unscaledSeconds)
{
    m_pendingFrames += static_cast<double>(unscaledSeconds) * mixer.SampleRate();
    // At 44100 Hz, 1/64 s gives 689.0625 frames: 689 advance now, 0.0625 carries over.
    const double whole = std::floor(m_pendingFrames);
    m_pendingFrames -= whole;
    mixer.Advance(static_cast<int>(whole));
}

}  // namespace Engine
