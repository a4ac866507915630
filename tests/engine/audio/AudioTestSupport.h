#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {

/// A mono clip of `frames` frames holding 0, 1, 2, ... x `step` (a ramp, so resampling shows).
inline std::shared_ptr<AudioClip> RampClip(int frames, int rate = 1000, std::int16_t step = 10)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * step);
    return std::make_shared<AudioClip>("Ramp", rate, 1, std::move(samples));
}

/// A constant mono clip (full scale 0.5) of `frames` frames.
inline std::shared_ptr<AudioClip> FlatClip(int frames, int rate = 1000, std::string name = "Flat")
{
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 16384));
}

/// A RIFF WAVE file's bytes: a "fmt " chunk of the given encoding and a "data" chunk of `data`.
inline std::string WavBytes(int format, int channels, int rate, int bits, const std::string& data, bool withData = true)
{
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const int block = channels * bits / 8;
    std::string fmt = "fmt " + u32(16) + u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                      u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate * block)) +
                      u16(static_cast<std::uint16_t>(block)) + u16(static_cast<std::uint16_t>(bits));
    std::string body = "WAVE" + fmt + (withData ? "data" + u32(static_cast<std::uint32_t>(data.size())) + data : "");
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace Engine::Testing
