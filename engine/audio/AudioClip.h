#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// A decoded sound: 16-bit samples, interleaved when stereo, at the file's own rate. Shared and
/// immutable once loaded (std::shared_ptr); sources and the mixer keep it alive while they play it.
///
/// WAV files (PCM of 8, 16, 24 or 32 bits, or 32-bit float; one or two channels) are decoded by the
/// engine itself, so every run mode has their samples. Other formats (OGG Vorbis) are decoded by the
/// audio backend's decoder when one is installed (SetDecoder); without one an OGG file is checked and
/// measured from its headers and loads without samples (it plays silently for its length).
class AudioClip final : public Object {
public:
    /// Decodes a whole file's bytes of a format the engine doesn't read; fills the clip or sets `error`.
    using Decoder = bool (*)(const std::string& path, AudioClip& clip, std::string& error);

    AudioClip() = default;
    /// A clip made in code: `samples` interleaved by `channels` (1 or 2) at `sampleRate` per second.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Frames per second of the samples.
    int SampleRate() const { return m_sampleRate; }
    /// 1 (mono) or 2 (stereo, left first).
    int Channels() const { return m_channels; }
    /// Length in frames (one sample per channel each).
    std::int64_t Frames() const { return m_frames; }
    /// Length in seconds at pitch 1.
    double Length() const { return m_sampleRate > 0 ? static_cast<double>(m_frames) / m_sampleRate : 0.0; }
    /// The samples; empty for a clip measured but not decoded (see the class comment).
    const std::vector<std::int16_t>& Samples() const { return m_samples; }
    /// Bytes the samples take.
    std::size_t SampleBytes() const { return m_samples.size() * sizeof(std::int16_t); }

    /// Sets the format and samples (decoders); the frame count follows the samples.
    void SetData(int sampleRate, int channels, std::vector<std::int16_t> samples);
    /// Sets the format and length of a clip that has no samples.
    void SetMeasured(int sampleRate, int channels, std::int64_t frames);

    /// Reads a sound file (WAV, or OGG as described above). nullptr and `error` ("no such file",
    /// "not a WAV file", "unsupported WAV encoding 85 (only PCM and float)") when it can't be read.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string& error);
    /// The clip content/sounds/<name> (".wav" then ".ogg" tried when the name has no extension), loaded
    /// once and shared; a file that can't be read logs an error naming the file and gives nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    /// Forgets every loaded clip (tests that rewrite files).
    static void ClearCache();
    /// Installs the decoder of formats other than WAV (nullptr removes it). Called by audio backends.
    static void SetDecoder(Decoder decoder);
    /// When on, files are checked (with the same errors) and measured but not decoded: clips load
    /// without samples and play silently for their length. For runs without a sound device, which
    /// never hear a sample. Off by default; affects the loads that follow.
    static void MeasureOnly(bool measureOnly);

private:
    std::string m_name;
    int m_sampleRate = 44100;
    int m_channels = 1;
    std::int64_t m_frames = 0;
    std::vector<std::int16_t> m_samples;
};

/// Clip fields in content: {"clip": "Hit"} (content/sounds/Hit.wav or .ogg) or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace Engine
