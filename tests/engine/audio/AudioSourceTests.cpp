/*
 * Tests how AudioSource and AudioSystem turn game calls into mixer voices, in a headless world
 * without a sound device. Starting a sound creates a voice in the mixer and adds a record of its
 * clip, source, volume and pitch, so tests can check both what was asked for and what is still
 * sounding. Voices move on as the test steps the world, which lets their lengths be checked
 * against stepped time. Time scale and pause are global, so the test that changes them sets them
 * back.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

/// A headless world with a listener at the origin looking along +Z, and a source object "Speaker".
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scene documents name components by type, so the types must be known before one is
        // loaded.
        RegisterAudioTypes();
        listener = world.Create("Ears")->AddComponent<AudioListener>();
        source = world.Create("Speaker")->AddComponent<AudioSource>();
    }
    AudioSystem& Audio() { return world.GetWorld().System<AudioSystem>(); }

    HeadlessWorld world;
    // Both pointers are borrowed from objects made by the world. Loading another scene ends the
    // source's object, after which source must not be used.
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsAreRecordedAndEndAfterTheirLength)
{
    auto clip = FlatClip(12000, 48000, "Beep");  // 0.25 s
    // Moves the frame count and time off zero, so the record's stamps can't match by default.
    world.Step(3);
    source->SetVolume(0.8f);
    // The source's volume and the call's scale multiply: 0.8 * 0.5 = 0.4.
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip);
    ASSERT_EQ(Audio().Played().size(), 2u);
    const AudioSystem::PlayedClip& first = Audio().Played()[0];
    EXPECT_EQ(first.clip, "Beep");
    EXPECT_EQ(first.source, "Speaker");
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(first.pitch, 1.0f);
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(first.frame, Time::FrameCount());
    EXPECT_DOUBLE_EQ(first.time, Time::ElapsedTime());
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not Play's voice";
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 2u);
    world.StepSeconds(0.2f);
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 2u);
    world.StepSeconds(0.1f);
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 0u) << "ended after 0.25 s of frames";
}

TEST_F(AudioSourceTest, PlayReplacesItsVoiceLoopsAndStopsWhenDisabled)
{
    source->SetClip(FlatClip(4800, 48000, "Hum"));
    source->SetLoop(true);
    source->Play();
    // No step follows, so the replaced voice has to leave the count at once.
    source->Play();
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 1u) << "the second Play replaced the first";
    // The clip is 0.1 s long, so a second takes it round about ten times while the playback time
    // stays within one round.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(source->PlaybackTime(), 0.0);
    EXPECT_LT(source->PlaybackTime(), 0.1);
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 0u);
    source->Play();
    EXPECT_EQ(Audio().Played().size(), 2u) << "an inactive source starts nothing";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtEveryEnable)
{
    GameObject* object = world.Create("Jingle");
    // Inactive while it is set up, so that the component has its clip and flag before it is first
    // enabled. Two of the three switches below turn the object on, which gives two records.
    object->SetActive(false);
    auto* jingle = object->AddComponent<AudioSource>();
    jingle->SetClip(FlatClip(480, 48000, "Jingle"));
    jingle->SetPlayOnAwake(true);
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Audio().PlayedOf("Jingle").size(), 2u);
    EXPECT_TRUE(jingle->IsPlaying());
}

// Heard pitch is the source's pitch times the time scale, with a pause counting as scale 0: 1.5 *
// 0.5 = 0.75. A source that doesn't follow time keeps its own pitch.
TEST_F(AudioSourceTest, TimeScaleReachesThePitchOfSourcesThatFollowIt)
{
    struct Case {
        const char* name;
        bool follow;
        float pitch, timeScale;
        bool paused;
        float heardPitch;
    } const cases[] = {
        // name                      follows pitch scale  paused heard
        {"slow motion", true, 1.0f, 0.25f, false, 0.25f},
        {"slow motion, high pitch", true, 1.5f, 0.5f, false, 0.75f},
        {"normal time", true, 1.2f, 1.0f, false, 1.2f},
        {"frozen time holds it", true, 1.0f, 0.0f, false, 0.0f},
        {"a paused game holds it", true, 1.0f, 1.0f, true, 0.0f},
        {"music ignores the scale", false, 1.0f, 0.25f, false, 1.0f},
        {"music plays on in a pause", false, 1.0f, 1.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        Time::SetPaused(c.paused);
        source->SetTimeScalePitch(c.follow);
        source->SetPitch(c.pitch);
        Audio().ClearPlayed();
        source->PlayOneShot(FlatClip(4800, 48000, "Tock"));  // 0.1 s
        ASSERT_EQ(Audio().Played().size(), 1u);
        EXPECT_FLOAT_EQ(Audio().Played()[0].pitch, c.heardPitch);
        // Heard for 0.1 / heardPitch seconds of real time.
        const float heard = c.heardPitch > 0.0f ? 0.1f / c.heardPitch : 2.0f;
        world.StepSeconds(heard * 0.8f);
        EXPECT_EQ(Audio().Mixer().VoiceCount(), 1u) << "still playing";
        if (c.heardPitch > 0.0f) {
            world.StepSeconds(heard * 0.4f);
            EXPECT_EQ(Audio().Mixer().VoiceCount(), 0u) << "ended";
        }
        // Held one-shots would otherwise stay in the mixer and spoil the next row's voice count.
        source->Stop();
        world.Step();
    }
    Time::SetTimeScale(1.0f);
    Time::SetPaused(false);
}

// Logarithmic gain is min / distance, 2 / 8 = 0.25; linear gain is (max - distance) / (max - min),
// (20 - 11) / 18 = 0.5. The blend mixes this with the plain 2D result: at 0.5 the gain is halfway
// between 1 and 0.25, which is 0.625, and the pan is half of -1.
TEST_F(AudioSourceTest, SpatialSourcesFadeWithDistanceAndPanByTheListenersRight)
{
    struct Case {
        const char* name;
        glm::vec3 at;
        AudioRolloff rolloff;
        float blend;
        float gain, pan;
    } const cases[] = {
        // name                     position         rolloff                     blend gain   pan
        {"inside min distance", {0, 0, 1.5f}, AudioRolloff::Logarithmic, 1.0f, 1.0f, 0.0f},
        {"log at 4 x min", {0, 0, 8}, AudioRolloff::Logarithmic, 1.0f, 0.25f, 0.0f},
        {"linear half way", {0, 0, 11}, AudioRolloff::Linear, 1.0f, 0.5f, 0.0f},
        {"past max distance", {0, 0, 30}, AudioRolloff::Linear, 1.0f, 0.0f, 0.0f},
        {"right of the ears", {8, 0, 0}, AudioRolloff::Logarithmic, 1.0f, 0.25f, 1.0f},
        {"left, half spatial", {-8, 0, 0}, AudioRolloff::Logarithmic, 0.5f, 0.625f, -0.5f},
        {"2D ignores place", {-8, 0, 0}, AudioRolloff::Logarithmic, 0.0f, 1.0f, 0.0f},
    };
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->GetTransform().SetPosition(c.at);
        source->SetRolloff(c.rolloff);
        source->SetSpatialBlend(c.blend);
        float gain, pan, pitch;
        source->ComputeMix(listener, 1.0f, gain, pan, pitch);
        EXPECT_NEAR(gain, c.gain, 1e-5f);
        EXPECT_NEAR(pan, c.pan, 1e-5f);
    }
    // Turned half round, the listener hears the right-hand source on its left.
    listener->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));
    // The half turn makes the listener's right point along -X, so +8 on X is now fully left.
    source->GetTransform().SetPosition({8, 0, 0});
    source->SetSpatialBlend(1.0f);
    float gain, pan, pitch;
    source->ComputeMix(listener, 1.0f, gain, pan, pitch);
    EXPECT_NEAR(pan, -1.0f, 1e-5f);
}

TEST_F(AudioSourceTest, SourcesComeFromContentWithTheirSettings)
{
    std::string error;
    auto scene = SceneLoader::LoadDocument(nlohmann::json::parse(R"({ "objects": [
      { "name": "Motor", "components": [{ "type": "AudioSource", "m_clip": null, "m_group": "Music", "m_volume": 0.3,
        "m_pitch": 1.4, "m_loop": true, "m_spatialBlend": 0.7, "m_minDistance": 3, "m_maxDistance": 40,
        "m_rolloff": "Linear", "m_timeScalePitch": true, "m_mute": true }] }] })"),
                                           "Motor", error);
    ASSERT_TRUE(scene) << error;
    // The loaded scene serves as a template. The settings are read from the copy, so they have to
    // survive both loading and instantiation.
    GameObject* copy = world.GetWorld().Instantiate(*scene->roots.front());
    const AudioSource* motor = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(motor);
    EXPECT_EQ(motor->Group(), AudioGroup::Music);
    EXPECT_FLOAT_EQ(motor->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(motor->Pitch(), 1.4f);
    EXPECT_TRUE(motor->Loop());
    EXPECT_FLOAT_EQ(motor->SpatialBlend(), 0.7f);
    EXPECT_FLOAT_EQ(motor->MinDistance(), 3.0f);
    EXPECT_FLOAT_EQ(motor->MaxDistance(), 40.0f);
    EXPECT_EQ(motor->Rolloff(), AudioRolloff::Linear);
    EXPECT_TRUE(motor->TimeScalePitch());
    EXPECT_TRUE(motor->Mute());
}

TEST_F(AudioSourceTest, InterfaceSoundsPlayOnWhenTheirSceneGoes)
{
    world.GetWorld().RegisterScene("Empty", [](World&) {});
    auto click = FlatClip(24000, 48000, "Click");  // 0.5 s
    source->PlayOneShot(click);
    // Played by the system without a source, so the record's source name is empty and no object's
    // end can stop it.
    Audio().PlayClip(click, AudioGroup::Effects, 0.7f);
    EXPECT_EQ(Audio().Played().back().source, "");
    EXPECT_FLOAT_EQ(Audio().Played().back().volume, 0.7f);
    ASSERT_TRUE(world.LoadScene("Empty"));
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 1u) << "the source's one-shot ended with its object";
    // Past the click's 0.5 s, so the remaining voice ends by its own length.
    world.StepSeconds(0.6f);
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
