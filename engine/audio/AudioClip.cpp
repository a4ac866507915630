#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// A sound file read in pieces: a clip measured but not decoded needs only its headers (a WAV file's
/// chunk headers, an Ogg file's first and last pages), not the samples between them. Each piece is
/// one positioned read of the open file, with no stream buffer in between.
class SoundFile {
public:
    explicit SoundFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info {};
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) {
            m_size = static_cast<std::size_t>(info.st_size);
        } else if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SoundFile(SoundFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0)) {}
    SoundFile& operator=(SoundFile&& other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0) ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~SoundFile()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    bool IsOpen() const { return m_fd >= 0; }
    std::size_t Size() const { return m_size; }
    /// Up to `count` bytes from `offset` (fewer at the end of the file, or where a read fails).
    std::vector<unsigned char> Read(std::size_t offset, std::size_t count)
    {
        std::vector<unsigned char> bytes(offset < m_size ? std::min(count, m_size - offset) : 0);
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::pread(m_fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(offset + filled));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        return bytes;
    }

private:
    int m_fd = -1;
    std::size_t m_size = 0;
};

/// The "fmt " and "data" chunks of a RIFF WAVE file (any order, other chunks skipped; the last of
/// each kind counts), found from the chunk headers alone.
struct WavLayout {
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool hasData = false;
    std::size_t dataOffset = 0, dataSize = 0;
};

/// Walks the chunks of a file of `size` bytes, `read(offset, count)` giving its bytes; checks the
/// format. False and `error` when it is not a WAV file the engine reads.
template <class Read>
bool ReadWavLayout(std::size_t size, Read&& read, WavLayout& wav, std::string& error)
{
    const std::vector<unsigned char> head = read(0, 12);
    if (size < 12 || head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::vector<unsigned char> chunk = read(at, 8);
        if (chunk.size() < 8) break;
        const std::size_t chunkSize = ReadU32(chunk.data() + 4);
        const std::size_t available = std::min(chunkSize, size - at - 8);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && available >= 16) {
            const std::vector<unsigned char> fmt = read(at + 8, std::min<std::size_t>(available, 26));
            if (fmt.size() < 16) break;
            wav.format = ReadU16(fmt.data());
            wav.channels = ReadU16(fmt.data() + 2);
            wav.rate = ReadU32(fmt.data() + 4);
            wav.bits = ReadU16(fmt.data() + 14);
            if (wav.format == 0xFFFE && fmt.size() >= 26) wav.format = ReadU16(fmt.data() + 24);  // extensible: the sub-format
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            wav.hasData = true;
            wav.dataOffset = at + 8;
            wav.dataSize = available;
        }
        at += 8 + chunkSize + (chunkSize & 1);
    }
    if (wav.format == 0) {
        error = "no format chunk";
        return false;
    }
    if (wav.format != 1 && wav.format != 3) {
        error = ContentText("unsupported WAV encoding {} (only PCM and float)", wav.format);
        return false;
    }
    if (wav.channels < 1 || wav.channels > 2) {
        error = ContentText("{} channels (only mono and stereo)", wav.channels);
        return false;
    }
    const bool valid = wav.format == 1 ? (wav.bits == 8 || wav.bits == 16 || wav.bits == 24 || wav.bits == 32) : wav.bits == 32;
    if (!valid || wav.rate == 0 || wav.rate > 384000) {
        error = ContentText("unsupported sample format ({} bits at {} Hz)", wav.bits, wav.rate);
        return false;
    }
    if (!wav.hasData) {
        error = "no data chunk";
        return false;
    }
    return true;
}

/// A WAV file: with `measureOnly` only its chunk headers are read and the clip gets its length but no
/// samples; otherwise the file is read whole and its samples decoded to 16 bits.
bool LoadWav(SoundFile& file, AudioClip& clip, std::string& error, bool measureOnly)
{
    std::vector<unsigned char> bytes;
    if (!measureOnly) bytes = file.Read(0, file.Size());
    const std::size_t size = measureOnly ? file.Size() : bytes.size();
    // The headers come from the file itself, or from the bytes already read.
    const auto read = [&](std::size_t at, std::size_t count) {
        if (measureOnly) return file.Read(at, count);
        const std::size_t from = std::min(at, bytes.size());
        const std::size_t to = from + std::min(count, bytes.size() - from);
        return std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    };
    WavLayout wav;
    if (!ReadWavLayout(size, read, wav, error)) return false;
    const std::size_t width = static_cast<std::size_t>(wav.bits / 8);
    const std::size_t count = wav.dataSize / width / static_cast<std::size_t>(wav.channels) * static_cast<std::size_t>(wav.channels);
    if (measureOnly) {
        clip.SetMeasured(static_cast<int>(wav.rate), wav.channels, static_cast<std::int64_t>(count) / wav.channels);
        return true;
    }
    const unsigned char* data = bytes.data() + wav.dataOffset;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        switch (wav.format == 3 ? 0 : wav.bits) {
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
    clip.SetData(static_cast<int>(wav.rate), wav.channels, std::move(samples));
    return true;
}

/// Ogg Vorbis measured from its headers: the rate and channels of the identification header (the first
/// in the file), the length from the granule position of the last page (the last "OggS" in the file).
/// Both lie near the ends of the file, which is all that is read unless they are not found there.
bool MeasureOgg(SoundFile& file, AudioClip& clip, std::string& error)
{
    // The identification header is in the first page and the length in the last; a page is at most
    // 65307 bytes, but real ones are a few kilobytes. Each end is read in a small window first, then
    // in the largest page's worth, then whole, stopping at the first window that holds what is sought.
    const std::size_t size = file.Size();
    const std::size_t windows[] = {8192, 65536, size};
    static constexpr unsigned char vorbis[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    static constexpr unsigned char page[] = {'O', 'g', 'g', 'S'};
    std::vector<unsigned char> head;
    auto id = head.end();
    for (const std::size_t window : windows) {
        head = file.Read(0, std::min(window, size));
        id = std::search(head.begin(), head.end(), std::begin(vorbis), std::end(vorbis));
        if (head.size() >= size || (id != head.end() && head.end() - id >= 16)) break;
    }
    if (id == head.end() || head.end() - id < 16) {
        error = "an Ogg file without a Vorbis stream";
        return false;
    }
    const std::size_t idAt = static_cast<std::size_t>(id - head.begin());
    const unsigned char* header = head.data() + idAt + 7;
    const int channels = header[4];
    const std::uint32_t rate = ReadU32(header + 5);
    if (channels < 1 || channels > 2 || rate == 0) {
        error = ContentText("unsupported Vorbis stream ({} channels at {} Hz)", channels, rate);
        return false;
    }
    std::vector<unsigned char> tail;
    auto last = tail.end();
    for (const std::size_t window : windows) {
        const std::size_t from = size > window ? size - window : 0;
        tail = file.Read(from, size - from);
        last = std::find_end(tail.begin(), tail.end(), std::begin(page), std::end(page));
        if (last != tail.end() || from == 0) break;
    }
    std::int64_t frames = 0;
    if (last != tail.end() && tail.end() - last >= 14) {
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

namespace {

/// The clip in `file`, opened from `path`; null with `error` saying why.
std::shared_ptr<AudioClip> ReadClip(SoundFile& file, const std::string& path, std::string& error)
{
    if (!file.IsOpen()) {
        error = "no such file";
        return nullptr;
    }
    const std::vector<unsigned char> magic = file.Read(0, 4);
    auto clip = std::make_shared<AudioClip>();
    const std::size_t slash = path.find_last_of('/');
    clip->SetName(path.substr(slash == std::string::npos ? 0 : slash + 1));
    if (magic.size() >= 4 && std::memcmp(magic.data(), "RIFF", 4) == 0) {
        if (!LoadWav(file, *clip, error, s_measureOnly)) return nullptr;
    } else if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0) {
        if (s_decoder && !s_measureOnly) {
            if (!s_decoder(path, *clip, error)) return nullptr;
        } else if (!MeasureOgg(file, *clip, error)) {
            return nullptr;
        }
    } else {
        error = magic.empty() ? "an empty file" : "not a WAV or OGG file";
        return nullptr;
    }
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string& error)
{
    SoundFile file(path);
    return ReadClip(file, path, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const bool hasExtension = name.find('.', name.find_last_of('/') + 1) != std::string::npos;
    const std::string folder = Application::ContentPath() + "/";
    std::string relative = "sounds/" + name + (hasExtension ? "" : ".wav");
    // Each file is opened once: the one found is the one read.
    SoundFile file(folder + relative);
    if (!hasExtension && !file.IsOpen()) {
        const std::string ogg = "sounds/" + name + ".ogg";
        if (SoundFile other(folder + ogg); other.IsOpen()) {
            relative = ogg;
            file = std::move(other);
        }
    }
    std::string error;
    auto clip = ReadClip(file, folder + relative, error);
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
