/*
 * Rides the swipe level and compares the clips started, their order and their frames with what the
 * ride was doing at that moment. SwipeStunt supplies the loaded game and the steps of a ride:
 * start, hold the gas, wait for an arrow, swipe. The record of started clips keeps growing until
 * it is cleared, so a count is a total and an extra start anywhere before it shows up. Tests with
 * a table build a new world for each row and query that world's audio system, not the fixture's.
 * The settings test compares the mute state of the audio groups with the stored keys.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/feel/GameAudio.h"
#include "tests/game/swipe/SwipeStunt.h"

// The game's sound cues heard through the audio system's record of started clips, on the swipe level
// of the game scene ridden headless (no device: the null backend moves the voices on in step).
namespace Game::Testing {
namespace {

// Inherits the ride helpers, so tests call them as their own. The helpers here read the fixture's
// world only.
class RideCueTest : public ::testing::Test, protected SwipeStunt {
protected:
    Engine::AudioSystem& Audio() { return game.GetWorld().System<Engine::AudioSystem>(); }
    std::size_t Count(const std::string& clip) { return Audio().PlayedOf(clip).size(); }
    /// The frame the named clip last started in, or -1.
    std::int64_t LastFrameOf(const std::string& clip)
    {
        // Clips are recorded in starting order, so the last entry is the latest start; the empty
        // case is handled first because back() needs an element.
        const auto played = Audio().PlayedOf(clip);
        return played.empty() ? -1 : played.back().frame;
    }
    /// The clips started since the record was last cleared, in order, leaving out the engine hum.
    std::vector<std::string> Cues()
    {
        std::vector<std::string> out;
        for (const auto& p : Audio().Played())
            if (p.clip != "EngineHum") out.push_back(p.clip);
        return out;
    }
    // The gas is pressed and not released, so the vehicle keeps driving while the frames run.
    // Stepping stops in the frame the phase changes, which lets a caller compare a cue's frame
    // with the current one; after 3000 frames without the change it returns false.
    bool ReachStunt()
    {
        game.ClickOn("StartButton");
        game.Step();
        game.PressOn("GasButton");
        game.Step();
        return game.StepUntil([&] { return Phases().CurrentPhase() == Phase::SecondPhase; }, 3000);
    }
};

TEST_F(RideCueTest, ARightRideHearsWhooshTickAndHitPerArrowThenTheWinStingEachOnce)
{
    ASSERT_TRUE(Load(false));
    // The music may start a few frames after the load, so the test waits up to ten frames.
    ASSERT_TRUE(game.StepUntil([&] { return Count("Music") == 1; }, 10));
    ASSERT_TRUE(ReachStunt());
    EXPECT_EQ(Count("Whoosh"), 1u);
    EXPECT_EQ(LastFrameOf("Whoosh"), Engine::Time::FrameCount()) << "in the frame slow motion began";
    EXPECT_EQ(Count("Click"), 1u) << "the start button";
    for (std::size_t i = 0; i < ArrowCount; ++i) {
        SCOPED_TRACE(testing::Message() << "arrow " << i);
        // Counts are running totals. For arrow 0 there is one tick and no hit as it reaches the
        // circle, then one hit after the swipe; for arrow 1 it is two ticks and one hit, then two.
        ASSERT_TRUE(StepUntilCurrent(i));
        EXPECT_EQ(Count("Tick"), i + 1);
        EXPECT_EQ(LastFrameOf("Tick"), Engine::Time::FrameCount()) << "as it reaches the circle";
        EXPECT_EQ(Count("Hit"), i);
        Swipe({StrokeFor(ArrowAt(i).Direction())});
        ASSERT_TRUE(ArrowAt(i).IsSwiped());
        EXPECT_EQ(Count("Hit"), i + 1);
    }
    EXPECT_EQ(Count("Win"), 0u);
    ASSERT_TRUE(game.StepUntil([&] { return Phases().CurrentPhase() == Phase::FourthPhase; }, 3000));
    // The extra half second or so gives a win sting that repeats each frame time to show up in the
    // count.
    game.Step(30);
    EXPECT_EQ(Count("Win"), 1u);
    for (const char* never : {"Buzz", "Crash"}) EXPECT_EQ(Count(never), 0u) << never;
    EXPECT_EQ(Count("Whoosh"), 1u);
    EXPECT_EQ(Count("Music"), 1u) << "the loop started once and plays on";
    EXPECT_TRUE(game.Errors().empty());
}

TEST_F(RideCueTest, TheEngineHumRisesWithTheWheelAndSlowsWithTime)
{
    ASSERT_TRUE(Load(false));
    Engine::AudioSource& hum = game.Get<Engine::AudioSource>("EngineHum");
    game.Step(3);
    ASSERT_EQ(Count("EngineHum"), 1u) << "idling before the ride";
    EXPECT_TRUE(hum.IsPlaying());
    EXPECT_TRUE(Audio().PlayedOf("EngineHum")[0].loop);
    // Taken before the start button is clicked, as the base the riding pitch must exceed.
    const float idle = hum.Pitch();

    game.ClickOn("StartButton");
    game.Step();
    game.PressOn("GasButton");
    game.Step(120);
    const float riding = hum.Pitch();
    EXPECT_GT(riding, idle + 0.3f) << "the driven wheel spins up";
    ASSERT_TRUE(game.StepUntil([&] { return Phases().CurrentPhase() == Phase::SecondPhase; }, 3000));
    game.Step();
    const float slowMotion = Engine::Time::TimeScale();
    ASSERT_LT(slowMotion, 1.0f);
    // ComputeMix fills these three through its reference parameters.
    float gain, pan, pitch;
    hum.ComputeMix(Audio().Listener(), slowMotion, gain, pan, pitch);
    // The source's own pitch leaves time scale out and the mix multiplies it in. With a pitch of
    // 1.2 and a scale of 0.5, the voice would play at 0.6.
    EXPECT_FLOAT_EQ(pitch, hum.Pitch() * slowMotion) << "slow motion sounds slow";
    EXPECT_GT(gain, 0.0f);
    ASSERT_NE(Audio().Listener(), nullptr) << "the listener rides on the camera";
    EXPECT_EQ(Count("EngineHum"), 1u) << "one loop the whole ride, retuned each frame";
}

/// One row: how the stunt goes wrong and the cues that frame must start, in order.
struct DefeatCase {
    const char* name;
    int arrow;  // the arrow to wait for at the circle; -1 swipes at the empty circle
    bool wrongSwipe;  // swipe the arrow's opposite; else let it pass unswiped
    std::vector<std::string> cues;
};

TEST_F(RideCueTest, ADefeatCrashesOnceAndBuzzesOnlyWhenASwipeCausedIt)
{
    const DefeatCase cases[] = {
        // name                   arrow wrong  cues of the defeat
        {"wrong swipe", 0, true, {"Buzz", "Crash"}},
        {"swipe at empty circle", -1, true, {"Buzz", "Crash"}},
        {"missed arrow", 0, false, {"Crash"}},
    };
    for (const DefeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A defeat ends the ride, so each row gets its own stunt. Audio is read from that stunt,
        // since Audio() would return the fixture's.
        SwipeStunt stunt;
        ASSERT_TRUE(stunt.Load(false));
        ASSERT_TRUE(stunt.RideToStunt());
        Engine::AudioSystem& audio = stunt.game.GetWorld().System<Engine::AudioSystem>();
        if (c.arrow >= 0) {
            ASSERT_TRUE(stunt.StepUntilCurrent(static_cast<std::size_t>(c.arrow)));
        }
        // Drops the music, click and whoosh of the way here, so the exact list below holds only
        // what follows the mistake.
        audio.ClearPlayed();
        if (c.wrongSwipe) {
            // Negating the right stroke gives the wrong swipe. Rows wait for arrow 0 or for none,
            // so ArrowAt(0) is the arrow in the circle; the empty circle gets a leftward stroke.
            const glm::vec2 stroke = c.arrow >= 0 ? -StrokeFor(stunt.ArrowAt(0).Direction()) : glm::vec2(-Stroke, 0.0f);
            stunt.Swipe({stroke});
        } else {
            // Once no arrow is current, the waiting arrow has left the circle without a swipe.
            ASSERT_TRUE(stunt.game.StepUntil([] { return ArrowController::CurrentArrow() == nullptr; }, 600));
        }
        ASSERT_TRUE(stunt.Defeated());
        // Runs on well past the defeat, so a second crash or a late buzz would appear in the list.
        stunt.game.Step(120);
        std::vector<std::string> cues;
        for (const auto& p : audio.Played())
            if (p.clip != "EngineHum" && p.clip != "Tick") cues.push_back(p.clip);
        EXPECT_EQ(cues, c.cues);
        const auto crash = audio.PlayedOf("Crash");
        const auto buzz = audio.PlayedOf("Buzz");
        // A missed arrow has no buzz, and indexing its empty list would be invalid.
        if (!buzz.empty() && !crash.empty()) {
            EXPECT_EQ(buzz[0].frame, crash[0].frame) << "the buzz is the crash's own frame";
        }
    }
}

/// One row: the stored settings and the groups they leave muted.
struct SettingsCase {
    const char* name;
    int sound, music;  // -1: the key is not stored
    bool effectsMuted, musicMuted;
};

TEST_F(RideCueTest, StoredSettingsMuteTheirGroupAtStartAndSwitchesApplyAtOnce)
{
    const SettingsCase cases[] = {
        // name              SettingsSound SettingsMusic  effects muted  music muted
        {"fresh store", -1, -1, false, false},
        {"sound off", 0, 1, true, false},
        {"music off", 1, 0, false, true},
        {"both off", 0, 0, true, true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        // Written before the scene loads, because the stored values must already be there when the
        // game's audio starts. A -1 leaves the key out and tests the default, which is on.
        if (c.sound >= 0) Engine::PlayerPrefs::SetInt("SettingsSound", c.sound);
        if (c.music >= 0) Engine::PlayerPrefs::SetInt("SettingsMusic", c.music);
        ASSERT_TRUE(world.LoadScene("Main"));
        world.Step();
        Engine::AudioSystem& audio = world.GetWorld().System<Engine::AudioSystem>();
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Effects), c.effectsMuted);
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Music), c.musicMuted);
        EXPECT_FALSE(audio.GroupMuted(Engine::AudioGroup::Master));
        ASSERT_EQ(audio.PlayedOf("Music").size(), 1u) << "muted music still runs, so switching it on resumes the loop";
        EXPECT_EQ(audio.PlayedOf("Music")[0].group, Engine::AudioGroup::Music);

        // Passing the muted flag as the new on state flips both groups. For "sound off" this turns
        // effects on and stores 1, and turns music off and stores 0.
        GameAudio::SetSoundOn(c.effectsMuted);
        GameAudio::SetMusicOn(c.musicMuted);
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Effects), !c.effectsMuted);
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Music), !c.musicMuted);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("SettingsSound", -1), c.effectsMuted ? 1 : 0);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("SettingsMusic", -1), c.musicMuted ? 1 : 0);

        // A settings screen that only writes the store is heard within a tenth of a second, paused too.
        Engine::Time::SetPaused(true);
        // Writes the row's first state back without calling GameAudio, so only its polling can
        // bring the mutes back.
        Engine::PlayerPrefs::SetInt("SettingsSound", c.effectsMuted ? 0 : 1);
        Engine::PlayerPrefs::SetInt("SettingsMusic", c.musicMuted ? 0 : 1);
        // The two extra frames allow for a poll that falls just after the interval has passed.
        world.StepSeconds(GameAudio::SettingsPollSeconds + 2 * Engine::Testing::HeadlessWorld::FrameDelta);
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Effects), c.effectsMuted);
        EXPECT_EQ(audio.GroupMuted(Engine::AudioGroup::Music), c.musicMuted);
        // The pause is static state and would otherwise hold into the next row.
        Engine::Time::SetPaused(false);
    }
}

TEST_F(RideCueTest, TheMusicPlaysOnThroughRestartsFromOneGameAudio)
{
    ASSERT_TRUE(Load(false));
    ASSERT_TRUE(RideToStunt());
    for (int restart = 0; restart < 3; ++restart) {
        // Reloads with a ride under way, so an old hum voice has to end with its scene while the
        // music must not start again.
        ASSERT_TRUE(game.LoadScene("Main"));
        game.Step(2);
    }
    EXPECT_EQ(game.CountObjects("GameAudio"), 1);
    EXPECT_EQ(Count("Music"), 1u);
    EXPECT_TRUE(GameAudio::Instance());
    EXPECT_EQ(Audio().Mixer().VoiceCount(), 2u) << "the music and the engine hum of the new ride, nothing left over";
}

}  // namespace
}  // namespace Game::Testing
