/*
 * Drives AudioMixer by hand, without a device or clock: a test starts voices, calls Mix for a
 * chosen number of frames and reads the interleaved stereo output. The number of frames mixed
 * decides where a voice stands, when it ends and how long a fade lasts. Volume changes, mutes,
 * holds and stops are spread over the next Mix call, so tests mix one block before they expect a
 * steady level.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Engine::Testing {
namespace {

/// Mixes `frames` frames and returns the interleaved output.
std::vector<float> MixFrames(AudioMixer& mixer, int frames)
{
    // Filled with 99 so that a sample Mix leaves unwritten, or adds to instead of setting, shows
    // up in the checks.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

/// Frames a voice of `clip` at `pitch` plays before it ends, mixing 10 frames at a time.
int FramesPlayed(AudioMixer& mixer, const std::shared_ptr<AudioClip>& clip, float pitch)
{
    AudioMixer::VoiceSettings settings;
    settings.pitch = pitch;
    const std::uint32_t voice = mixer.Play(clip, settings);
    int frames = 0;
    // The cap ends the loop if a voice never stops. An end inside a block counts the whole block
    // of 10.
    while (mixer.IsPlaying(voice) && frames < 100000) {
        MixFrames(mixer, 10);
        frames += 10;
    }
    return frames;
}

// A clip lasts 1000 * mixer rate / (clip rate * pitch) output frames. In the last row each output
// frame moves 2000 / 1000 * 0.25 = 0.5 source frames, so the clip lasts 2000.
TEST(AudioMixerTest, PitchIsPlaybackSpeedAcrossSampleRates)
{
    struct Case {
        int clipRate, mixRate;
        float pitch;
        int frames;  // output frames the 1000-frame clip lasts (in steps of 10)
    } const cases[] = {
        // clip Hz  mixer Hz  pitch  frames
        {1000, 1000, 1.0f, 1000},
        {1000, 1000, 0.5f, 2000},  // slow motion: twice as long
        {1000, 1000, 2.0f, 500},
        {1000, 2000, 1.0f, 2000},  // same length in seconds at the device's rate
        {2000, 1000, 0.25f, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz clip, " << c.mixRate << " Hz mix, pitch " << c.pitch);
        AudioMixer mixer(c.mixRate);
        EXPECT_EQ(FramesPlayed(mixer, RampClip(1000, c.clipRate), c.pitch), c.frames);
    }
}

TEST(AudioMixerTest, HalfPitchInterpolatesBetweenSamples)
{
    AudioMixer mixer(1000);
    AudioMixer::VoiceSettings settings;
    settings.pitch = 0.5f;
    mixer.Play(RampClip(100), settings);
    const std::vector<float> out = MixFrames(mixer, 8);
    for (int f = 0; f < 8; ++f) {
        // Frame 3 reads source position 1.5, halfway between 10 and 20, so it must give 15 /
        // 32768. The voice starts at full gain, without a fade-in.
        const float expected = f * 0.5f * 10.0f / 32768.0f;  // ramp of 10 per source frame, half speed
        EXPECT_NEAR(out[2 * f], expected, 1e-6f) << "frame " << f;
        EXPECT_NEAR(out[2 * f + 1], expected, 1e-6f);
    }
}

TEST(AudioMixerTest, ZeroPitchHoldsTheVoiceSilentlyWhereItIs)
{
    AudioMixer mixer(1000);
    const std::uint32_t voice = mixer.Play(FlatClip(100), {});
    MixFrames(mixer, 40);
    // The last argument is the pitch. At 0 the voice fades out over the next block without moving
    // on, so silence is checked only from the block after it.
    mixer.Set(voice, 1.0f, 0.0f, 0.0f);
    MixFrames(mixer, 10);  // ramps down
    const std::vector<float> held = MixFrames(mixer, 500);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(mixer.Position(voice), 0.04, 1e-9) << "no frame taken while held";
    for (float s : held) EXPECT_EQ(s, 0.0f);
    mixer.Set(voice, 1.0f, 0.0f, 1.0f);
    // 40 of the 100 frames were played before the hold, so these 60 are exactly what is left.
    MixFrames(mixer, 60);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "it ends once the rest has played";
}

TEST(AudioMixerTest, GroupsScaleAndMuteWithoutAJump)
{
    struct Case {
        const char* name;
        AudioGroup voiceGroup;
        float master, music, effects;
        bool muteMusic, muteEffects;
        float expected;  // steady output of a 0.5 voice
    } const cases[] = {
        // name                      group                master music effects  mute m/e     output
        {"all at 1", AudioGroup::Effects, 1.0f, 1.0f, 1.0f, false, false, 0.5f},
        {"effects half", AudioGroup::Effects, 1.0f, 1.0f, 0.5f, false, false, 0.25f},
        {"master scales groups", AudioGroup::Music, 0.5f, 0.5f, 1.0f, false, false, 0.125f},
        {"muted effects", AudioGroup::Effects, 1.0f, 1.0f, 1.0f, false, true, 0.0f},
        {"music mute spares effects", AudioGroup::Effects, 1.0f, 1.0f, 1.0f, true, false, 0.5f},
        {"muted music", AudioGroup::Music, 1.0f, 1.0f, 1.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(1000);
        AudioMixer::VoiceSettings settings;
        settings.group = c.voiceGroup;
        // Looped because the 130 frames mixed here outlast the 100-frame clip.
        settings.loop = true;
        mixer.Play(FlatClip(100), settings);
        MixFrames(mixer, 20);
        mixer.SetGroupVolume(AudioGroup::Master, c.master);
        mixer.SetGroupVolume(AudioGroup::Music, c.music);
        mixer.SetGroupVolume(AudioGroup::Effects, c.effects);
        mixer.SetGroupMuted(AudioGroup::Music, c.muteMusic);
        mixer.SetGroupMuted(AudioGroup::Effects, c.muteEffects);
        const std::vector<float> ramp = MixFrames(mixer, 100);
        // The largest change, 0.5 to 0, spread over 100 frames is 0.005 a frame; 0.006 leaves room
        // for rounding but catches a jump.
        for (std::size_t f = 1; f < 100; ++f) EXPECT_LE(std::fabs(ramp[2 * f] - ramp[2 * f - 2]), 0.006f) << "a step at " << f;
        const std::vector<float> steady = MixFrames(mixer, 10);
        EXPECT_NEAR(steady[0], c.expected, 1e-4f);
        EXPECT_NEAR(steady[19], c.expected, 1e-4f);
    }
}

// Pan only turns down the far side: at -0.5 the left stays at 0.5 and the right is 0.5 * (1 - 0.5)
// = 0.25. At the centre both sides get the full level.
TEST(AudioMixerTest, PanMovesTheVoiceBetweenTheSides)
{
    struct Case {
        float pan, left, right;
    } const cases[] = {{-1.0f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.25f}, {0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.5f}};
    for (const Case& c : cases) {
        AudioMixer mixer(1000);
        AudioMixer::VoiceSettings settings;
        settings.pan = c.pan;
        mixer.Play(FlatClip(100), settings);
        const std::vector<float> out = MixFrames(mixer, 10);
        EXPECT_NEAR(out[0], c.left, 1e-4f) << "pan " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-4f) << "pan " << c.pan;
    }
}

TEST(AudioMixerTest, StopFadesOutOverOneBlockAndLoopsWrapAround)
{
    AudioMixer mixer(1000);
    AudioMixer::VoiceSettings loop;
    loop.loop = true;
    const std::uint32_t looping = mixer.Play(RampClip(30), loop);
    MixFrames(mixer, 100);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    // Three rounds of 30 frames and 10 more, so the position is 10 / 1000 s.
    EXPECT_NEAR(mixer.Position(looping), 0.010, 1e-9) << "100 frames into a 30-frame loop";

    const std::uint32_t flat = mixer.Play(FlatClip(1000), {});
    mixer.Stop(looping);
    // Lets the stopped loop fade out here, so that the block measured below holds only the flat
    // voice.
    MixFrames(mixer, 10);
    mixer.Stop(flat);
    EXPECT_FALSE(mixer.IsPlaying(flat)) << "stopped at once for the game";
    // A level of 0.5 fading over 50 frames falls by 0.01 a frame; index 98 is the left side of the
    // last frame.
    const std::vector<float> fade = MixFrames(mixer, 50);
    EXPECT_GT(fade[0], 0.48f) << "starts where it was";
    EXPECT_LT(fade[98], 0.02f) << "ends near silence";
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    for (float s : MixFrames(mixer, 10)) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, AFullMixerGivesTheOldestOneShotsPlaceAndKeepsLoops)
{
    AudioMixer mixer(1000);
    AudioMixer::VoiceSettings loop;
    loop.loop = true;
    const std::uint32_t music = mixer.Play(FlatClip(100), loop);
    std::uint32_t first = 0, last = 0;
    // Nothing is mixed, so no voice ends by itself. With the loop this asks for four voices more
    // than MaxVoices, and the one-shots started first have to make way.
    for (std::size_t i = 0; i < AudioMixer::MaxVoices + 3; ++i) {
        last = mixer.Play(FlatClip(100), {});
        if (i == 0) first = last;
    }
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_TRUE(mixer.IsPlaying(last));
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
}

}  // namespace
}  // namespace Engine::Testing
