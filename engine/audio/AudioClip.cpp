#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

AudioClip::Decoder s_decoder = nullptr;
bool s_measureOnly = false;

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

std::uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int16_t ToInt16(float v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

/// RIFF WAVE: the "fmt " and "data" chunks, any order, other chunks skipped. With `measureOnly` the
/// file is checked the same way and the clip gets its length but no samples.
bool DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& clip, std::string& error, bool measureOnly)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        const std::size_t available = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            if (format == 0xFFFE && available >= 26) format = ReadU16(chunk + 32);  // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = available;
        }
        at += 8 + size + (size & 1);
    }
    if (format == 0) {
        error = "no format chunk";
        return false;
    }
    if (format != 1 && format != 3) {
        error = ContentText("unsupported WAV encoding {} (only PCM and float)", format);
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = ContentText("{} channels (only mono and stereo)", channels);
        return false;
    }
    const bool valid = format == 1 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
    if (!valid || rate == 0 || rate > 384000) {
        error = ContentText("unsupported sample format ({} bits at {} Hz)", bits, rate);
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = dataSize / width / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    if (measureOnly) {
        clip.SetMeasured(static_cast<int>(rate), channels, static_cast<std::int64_t>(count) / channels);
        return true;
    }
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        switch (format == 3 ? 0 : bits) {
        case 0: {
            float f;
            std::memcpy(&f, s, 4);
            samples[i] = ToInt16(std::isfinite(f) ? f : 0.0f);
            break;
        }
        case 8: samples[i] = static_cast<std::int16_t>((s[0] - 128) << 8); break;
        case 16: samples[i] = static_cast<std::int16_t>(ReadU16(s)); break;
        case 24: samples[i] = static_cast<std::int16_t>(s[1] | (s[2] << 8)); break;
        default: samples[i] = static_cast<std::int16_t>(s[2] | (s[3] << 8)); break;
        }
    }
    clip.SetData(static_cast<int>(rate), channels, std::move(samples));
    return true;
}

/// Ogg Vorbis measured from its headers: the rate and channels of the identification header, the
/// length from the granule position of the last page.
bool MeasureOgg(const std::vector<unsigned char>& bytes, AudioClip& clip, std::string& error)
{
    static constexpr unsigned char vorbis[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto id = std::search(bytes.begin(), bytes.end(), std::begin(vorbis), std::end(vorbis));
    if (id == bytes.end() || bytes.end() - id < 16) {
        error = "an Ogg file without a Vorbis stream";
        return false;
    }
    const unsigned char* header = &*id + 7;
    const int channels = header[4];
    const std::uint32_t rate = ReadU32(header + 5);
    if (channels < 1 || channels > 2 || rate == 0) {
        error = ContentText("unsupported Vorbis stream ({} channels at {} Hz)", channels, rate);
        return false;
    }
    static constexpr unsigned char page[] = {'O', 'g', 'g', 'S'};
    const auto last = std::find_end(bytes.begin(), bytes.end(), std::begin(page), std::end(page));
    std::int64_t frames = 0;
    if (last != bytes.end() && bytes.end() - last >= 14) {
        const unsigned char* g = &*last + 6;
        frames = static_cast<std::int64_t>(ReadU32(g)) | (static_cast<std::int64_t>(ReadU32(g + 4)) << 32);
    }
    clip.SetMeasured(static_cast<int>(rate), channels, std::max<std::int64_t>(frames, 0));
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples) : m_name(std::move(name))
{
    SetData(sampleRate, channels, std::move(samples));
}

void AudioClip::SetData(int sampleRate, int channels, std::vector<std::int16_t> samples)
{
    m_sampleRate = std::max(1, sampleRate);
    m_channels = std::clamp(channels, 1, 2);
    m_samples = std::move(samples);
    m_frames = static_cast<std::int64_t>(m_samples.size()) / m_channels;
}

void AudioClip::SetMeasured(int sampleRate, int channels, std::int64_t frames)
{
    m_sampleRate = std::max(1, sampleRate);
    m_channels = std::clamp(channels, 1, 2);
    m_samples.clear();
    m_frames = frames;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no such file";
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    const std::size_t slash = path.find_last_of('/');
    clip->SetName(path.substr(slash == std::string::npos ? 0 : slash + 1));
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        if (!DecodeWav(bytes, *clip, error, s_measureOnly)) return nullptr;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        if (s_decoder && !s_measureOnly) {
            if (!s_decoder(path, *clip, error)) return nullptr;
        } else if (!MeasureOgg(bytes, *clip, error)) {
            return nullptr;
        }
    } else {
        error = bytes.empty() ? "an empty file" : "not a WAV or OGG file";
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const bool hasExtension = name.find('.', name.find_last_of('/') + 1) != std::string::npos;
    const std::string folder = Application::ContentPath() + "/";
    std::string relative = "sounds/" + name + (hasExtension ? "" : ".wav");
    if (!hasExtension && !std::ifstream(folder + relative)) {
        const std::string ogg = "sounds/" + name + ".ogg";
        if (std::ifstream(folder + ogg)) relative = ogg;
    }
    std::string error;
    auto clip = LoadFromFile(folder + relative, error);
    if (clip) clip->SetName(name);
    else Log::Error(ContentText("Can't load the sound {}: {}", relative, error));
    cache[name] = clip;  // a missing sound is reported once, not on every play
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

void AudioClip::MeasureOnly(bool measureOnly) { s_measureOnly = measureOnly; }

void AudioClip::SetDecoder(Decoder decoder)
{
    s_decoder = decoder;
    // Clips measured without a decoder are read again, decoded, by their next Load.
    std::erase_if(Cache(), [](const auto& entry) { return entry.second && entry.second->Samples().empty(); });
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out, ReadContext&)
{
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (v.is_object()) {
        if (auto it = v.find("clip"); it != v.end() && it->is_string()) {
            // A sound that can't be read is logged by Load and left empty: the scene plays without it.
            out = AudioClip::Load(it->get<std::string>());
            return;
        }
    }
    Detail::ThrowKind("a sound like {\"clip\": \"name\"}", v);
}

nlohmann::json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& clip)
{
    if (!clip) return nullptr;
    return nlohmann::json{{"clip", clip->Name()}};
}

}  // namespace Engine
