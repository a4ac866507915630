/*
 * Builds small WAV and Ogg files byte by byte, writes them to a temporary folder and checks what
 * AudioClip makes of them. LoadFromFile takes a path and hands back its error text; Load takes a
 * sound's name under the content path, remembers the outcome and reports failures to the log. The
 * table-driven tests run their files through both normal loading and measuring. The measuring
 * switch is shared by the whole process, so a test that turns it on turns it off again.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Application.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

// Takes ints so that values above 127 can be listed without a narrowing error; the cast keeps the
// bit pattern, so 192 becomes the byte 0xC0.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Copies the floats in the host's own byte order, which matches WAV data on a little-endian
// machine: 0.5f gives the bytes 00 00 00 3F.
std::string FloatBytes(std::initializer_list<float> values)
{
    std::string out;
    for (float v : values) {
        char b[4];
        std::memcpy(b, &v, 4);
        out.append(b, 4);
    }
    return out;
}

/// One row: a WAV encoding of the samples 0, +half, -half (and their frames' right channel when stereo).
struct EncodingCase {
    const char* name;
    // The format is the WAV encoding code: 1 is integer PCM, 3 is IEEE float.
    int format, channels, bits;
    std::string data;
    std::vector<std::int16_t> expected;
};

TEST(AudioClipTest, WavEncodingsDecodeToTheSameSixteenBitSamples)
{
    // 8-bit data is centred on 128, so 192 gives (192 - 128) * 256 = 16384. The 24-bit bytes 0, 0,
    // 64 are 0x400000, which gives 16384 once the low 8 bits are dropped.
    const EncodingCase cases[] = {
        // name                 fmt ch bits  data (little-endian)                                   samples
        {"8-bit unsigned", 1, 1, 8, Bytes({128, 192, 64}), {0, 16384, -16384}},
        {"16-bit", 1, 1, 16, Bytes({0, 0, 0, 64, 0, 192}), {0, 16384, -16384}},
        {"24-bit", 1, 1, 24, Bytes({0, 0, 0, 0, 0, 64, 0, 0, 192}), {0, 16384, -16384}},
        {"32-bit", 1, 1, 32, Bytes({0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 192}), {0, 16384, -16384}},
        {"32-bit float", 3, 1, 32, FloatBytes({0.0f, 0.5f, -0.5f}), {0, 16384, -16384}},
        {"16-bit stereo", 1, 2, 16, Bytes({0, 0, 0, 64, 0, 192, 0, 0}), {0, 16384, -16384, 0}},
    };
    TempFolder folder("clip-encodings");
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("sounds/clip.wav", WavBytes(c.format, c.channels, 22050, c.bits, c.data));
        std::string error;
        auto clip = AudioClip::LoadFromFile((folder / "sounds/clip.wav").string(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Frames(), static_cast<std::int64_t>(c.expected.size()) / c.channels);
        ASSERT_EQ(clip->Samples().size(), c.expected.size());
        // One step of tolerance leaves room for how floats are scaled: 0.5 * 32767 is 16383.5, 0.5
        // * 32768 is 16384.
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->Samples()[i], c.expected[i], 1) << "sample " << i;

        // Measured only (runs without a sound device): the same format and length, no samples.
        AudioClip::MeasureOnly(true);
        auto measured = AudioClip::LoadFromFile((folder / "sounds/clip.wav").string(), error);
        // Switched back before the assertion, because a failing ASSERT returns from the test and
        // would leave measuring on for later tests.
        AudioClip::MeasureOnly(false);
        ASSERT_TRUE(measured) << error;
        EXPECT_EQ(measured->Channels(), c.channels);
        EXPECT_EQ(measured->SampleRate(), 22050);
        EXPECT_EQ(measured->Frames(), clip->Frames());
        EXPECT_TRUE(measured->Samples().empty());
    }
}

// Least significant byte first, as RIFF sizes and Vorbis fields are stored: 44100 is 0xAC44 and
// gives 68, 172, 0, 0.
std::string U32(std::uint32_t v) { return Bytes({int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), int(v >> 24)}); }

/// An Ogg Vorbis stream as the measuring reads it: the identification header after `lead` bytes, then
/// `body` bytes of other data, then the last page with granule position `frames` and `tail` bytes after.
std::string OggBytes(std::size_t lead, std::size_t body, std::uint32_t frames, std::size_t tail = 20)
{
    std::string out = "OggS" + std::string(lead, '\0');
    out += Bytes({1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2}) + U32(44100) + std::string(16, '\0');
    out += std::string(body, 'x');
    // The 0 and 4 are the page's version and its end-of-stream flag; the 64-bit granule position
    // follows at byte 6 of the page, low half first.
    out += "OggS" + Bytes({0, 4}) + U32(frames) + U32(0) + std::string(tail, '\0');
    return out;
}

TEST(AudioClipTest, MeasuringReadsTheHeadersWhereverTheyLie)
{
    // A WAV whose chunks (an odd-sized one among them) are walked without reading what lies between.
    const std::string samples(200000, '\1');
    // RIFF chunks start at even offsets, so the odd size 99999 is followed by a pad byte that the
    // size doesn't count.
    const std::string junk = "LIST" + U32(99999) + std::string(99999, 'j') + std::string(1, '\0');
    std::string wav = WavBytes(1, 2, 22050, 16, samples);
    // Byte 12 lies just after RIFF, the size and WAVE, so the junk comes before the format chunk.
    // The RIFF size is then rewritten to cover it.
    wav.insert(12, junk);
    wav.replace(4, 4, U32(static_cast<std::uint32_t>(wav.size() - 8)));
    // Lengths are frames over rate: 200000 bytes at 4 bytes a stereo frame are 50000 frames. The
    // last row puts the Vorbis header at byte 8182, so its type and name lie inside the first 8192
    // bytes but the channel count, 11 bytes in, lies at 8193.
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"wav with a long chunk first", "sounds/long.wav", wav, 50000.0 / 22050.0},
        {"small ogg", "sounds/small.ogg", OggBytes(24, 100, 44100), 1.0},
        {"ogg longer than a page either end", "sounds/long.ogg", OggBytes(24, 300000, 88200), 2.0},
        {"ogg whose last page is far from the end", "sounds/far.ogg", OggBytes(24, 100, 22050, 200000), 0.5},
        {"ogg whose stream starts far in", "sounds/late.ogg", OggBytes(100000, 100, 44100), 1.0},
        {"ogg whose last page is a little way from the end", "sounds/near.ogg", OggBytes(24, 100, 22050, 20000), 0.5},
        {"ogg whose stream starts a little way in", "sounds/soon.ogg", OggBytes(20000, 100, 44100), 1.0},
        {"ogg whose identification header ends just past the first window", "sounds/edge.ogg", OggBytes(8192 - 4 - 10, 100, 44100), 1.0},
    };
    TempFolder folder("clip-headers");
    for (const auto& c : cases) {
        folder.Write(c.file, c.bytes);
        // The Ogg rows hold only headers and filler, so their second pass works because Ogg is
        // still measured while no device has brought a decoder.
        for (const bool measureOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (measureOnly ? ", measured only" : ", decoded"));
            AudioClip::MeasureOnly(measureOnly);
            std::string error;
            const auto clip = AudioClip::LoadFromFile((folder / c.file).string(), error);
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_NEAR(clip->Length(), c.seconds, 1e-9);
        }
    }
    AudioClip::MeasureOnly(false);
}

/// One row: a file's bytes and the error line loading it by name must give.
struct BadFileCase {
    const char* name;
    const char* file;  // written as content/sounds/<file>; nullptr writes nothing
    std::string bytes;
    const char* line;
};

TEST(AudioClipTest, FilesThatCannotBeReadAreReportedOnceByNameAndCause)
{
    // The cause comes from the bytes, not the file name: Text.wav is refused for its content.
    // Six.wav holds 12 bytes, one whole frame of six 16-bit channels, so only its channel count is
    // refused.
    const BadFileCase cases[] = {
        {"missing", nullptr, "", "Can't load the sound sounds/Missing.wav: no such file"},
        {"text", "Text.wav", "hello, not a sound", "Can't load the sound sounds/Text.wav: not a WAV or OGG file"},
        {"empty", "Empty.wav", "", "Can't load the sound sounds/Empty.wav: an empty file"},
        {"adpcm", "Adpcm.wav", WavBytes(2, 1, 22050, 4, "xx"),
         "Can't load the sound sounds/Adpcm.wav: unsupported WAV encoding 2 (only PCM and float)"},
        {"no data", "NoData.wav", WavBytes(1, 1, 22050, 16, "", false), "Can't load the sound sounds/NoData.wav: no data chunk"},
        {"six channels", "Six.wav", WavBytes(1, 6, 22050, 16, "abcdefghijkl"),
         "Can't load the sound sounds/Six.wav: 6 channels (only mono and stereo)"},
        {"ogg without vorbis", "Odd.ogg", "OggS" + std::string(40, '\0'),
         "Can't load the sound sounds/Odd.ogg: an Ogg file without a Vorbis stream"},
    };
    TempFolder folder("clip-errors");
    HeadlessWorld world;
    Application::SetContentPath(folder.Path().string());
    for (const bool measureOnly : {false, true}) {
        for (const BadFileCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (measureOnly ? ", measured only" : ", decoded"));
            // A failure is remembered too, so without this the second mode would get the first
            // one's null and log nothing.
            AudioClip::ClearCache();
            AudioClip::MeasureOnly(measureOnly);
            if (c.file) folder.Write(std::string("sounds/") + c.file, c.bytes);
            const std::string name = c.file ? std::string(c.file) : "Missing";
            // WAV sounds are asked for without their ending, so Text.wav becomes Text; Ogg names
            // keep theirs.
            const std::string asked = name.ends_with(".wav") ? name.substr(0, name.size() - 4) : name;
            world.Log().Clear();
            EXPECT_EQ(AudioClip::Load(asked), nullptr);
            EXPECT_EQ(AudioClip::Load(asked), nullptr) << "asked twice";
            ASSERT_EQ(world.Log().Lines().size(), 1u) << "reported once";
            EXPECT_EQ(world.Log().Lines()[0].text, c.line);
            EXPECT_EQ(world.Log().Lines()[0].level, LogLevel::Error);
        }
    }
    AudioClip::MeasureOnly(false);
    AudioClip::ClearCache();
}

TEST(AudioClipTest, GameSoundsLoadAndOggIsMeasuredWithoutADecoder)
{
    HeadlessWorld world;
    Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    AudioClip::ClearCache();
    for (const char* name : {"EngineHum", "Whoosh", "Tick", "Hit", "Buzz", "Crash", "Win", "Click"}) {
        auto clip = AudioClip::Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->SampleBytes(), 200u * 1024u) << name << " stays small";
    }
    // Without a device the music loop is measured from its headers: its length, no samples.
    auto music = AudioClip::Load("Music");
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->Length(), 8.0, 0.01);
    EXPECT_TRUE(music->Samples().empty());
    EXPECT_TRUE(world.Log().Lines().empty());
    // Later tests may have another content path or a device with a decoder, so they must not be
    // given these clips.
    AudioClip::ClearCache();
}

}  // namespace
}  // namespace Engine::Testing
