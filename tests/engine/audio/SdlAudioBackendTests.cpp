/*
 * Checks that a device thread draws the mixer, that Ogg is decoded once a device is open, and that
 * a failed start leaves the game running. SDL picks its driver from an environment variable, so
 * that has to be set before a backend is handed to the audio system.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/runtime/Application.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/HeadlessWorld.h"

// The device backend on SDL's dummy driver, which pulls the mixer at real-time pace into nothing.
namespace Engine::Testing {
namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
    // Set again for every test, which also undoes the bad name that the second test puts there.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioBackendTest, TheDummyDeviceDrawsTheMixerAndOggIsDecoded)
{
    HeadlessWorld world;
    Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    AudioClip::ClearCache();
    ASSERT_TRUE(AudioClip::Load("Music"));
    EXPECT_TRUE(AudioClip::Load("Music")->Samples().empty()) << "measured only, before the device opens";
    AudioSystem& audio = world.GetWorld().System<AudioSystem>();
    audio.SetBackend(std::make_unique<SdlAudioBackend>());
    EXPECT_EQ(audio.Backend().Description(), "SDL dummy, 48000 Hz");
    EXPECT_EQ(audio.Mixer().SampleRate(), 48000);

    const std::uint32_t voice = audio.PlayClip(FlatClip(48000, 48000), AudioGroup::Effects);
    bool advanced = false;
    // The mixer runs on another thread, so progress is polled for up to 300 * 10 ms = 3 s rather
    // than expected at a fixed moment.
    for (int i = 0; i < 300 && !advanced; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        advanced = audio.Mixer().Position(voice) > 0.0;
    }
    EXPECT_TRUE(advanced) << "the device's thread mixes the voice";

    // The measured clip cached earlier must not be served again now that a device is open.
    auto music = AudioClip::Load("Music");
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->Samples().empty()) << "loaded again, decoded by the device's decoder";
    EXPECT_EQ(music->SampleRate(), 48000);
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_NEAR(music->Length(), 8.0, 0.05);
    // Drops the decoded clips before the device goes, so later loads start afresh.
    AudioClip::ClearCache();

    audio.SetBackend(nullptr);
    EXPECT_EQ(audio.Backend().Description(), "no device");
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST_F(SdlAudioBackendTest, NoDeviceIsAWarningAndTheGameGoesOnWithoutSound)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    HeadlessWorld world;
    AudioSystem& audio = world.GetWorld().System<AudioSystem>();
    audio.SetBackend(std::make_unique<SdlAudioBackend>());
    EXPECT_EQ(audio.Backend().Description(), "no device");
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(world.Log().Lines()[0].text.starts_with("No sound: can't start SDL audio: ")) << world.Log().Lines()[0].text;
    // A non-zero voice lets game code carry on the same way without a device.
    EXPECT_NE(audio.PlayClip(FlatClip(100), AudioGroup::Effects), 0u);
}

}  // namespace
}  // namespace Engine::Testing
