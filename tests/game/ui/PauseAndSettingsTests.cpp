/*
 * Checks that pausing stops game time without disturbing the ride, that menu choices reach the
 * store, the audio mix and a reloaded scene, and that the swipe sensitivity changes which drags
 * count. The pause tests share a fixture that has already ridden to the stunt, while the settings
 * tests fill PlayerPrefs first and then load, because the settings are read at load. From there a
 * value travels from the store through GameSettings to the strength a drag needs at an arrow.
 * Listeners on the static events are removed before their test ends.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/swipe/SwipeController.h"
#include "game/ui/GameSettings.h"
#include "game/ui/PauseMenu.h"
#include "game/vehicles/Bike.h"
#include "tests/game/swipe/SwipeStunt.h"
#include "tests/support/LogCapture.h"

// The pause button and menu on the game scene, the paused clock, and the player's settings.
namespace Game::Testing {
namespace {

// Inherits from SwipeStunt so that test bodies can use its world and helpers directly. GoogleTest
// builds a new fixture for each test, so no ride carries over.
class PauseTest : public ::testing::Test, protected SwipeStunt {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the ride
    // being at the stunt.
    void SetUp() override
    {
        ASSERT_TRUE(Load(false));
        ASSERT_TRUE(RideToStunt());
    }
    // Looks the menu up on each call instead of keeping a reference, which a scene reload could
    // leave dangling. It needs a loaded scene, as the instance is dereferenced unchecked.
    PauseMenu& Menu() { return *PauseMenu::Instance(); }
    std::vector<std::string> Warnings() { return Engine::Testing::LogTexts(game.Log(), Engine::LogLevel::Warning); }
};

TEST_F(PauseTest, ThePauseButtonShowsDuringTheRideAndPausingFreezesGameTimeButNotTheScale)
{
    // Pausing with an arrow at the circle is the hardest moment: slow motion is on, and the arrow
    // would soon be missed if time went on.
    ASSERT_TRUE(StepUntilCurrent(0));
    EXPECT_TRUE(game.IsShown("PauseButton"));
    game.ClickOn("PauseButton");
    game.Step();
    ASSERT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(game.IsShown("PauseMenu"));
    EXPECT_FALSE(game.IsShown("PauseButton"));

    const float slowMotion = Phases().SlowModeSpeed();
    const double gameTime = Engine::Time::ElapsedTime();
    const double fixedTime = Engine::Time::FixedTime();
    // Positions are copied by value, so they stay as they were at the pause and can be compared
    // after the wait.
    const glm::vec3 arrow = ArrowAt(0).GetTransform().Position();
    const glm::vec3 bike = game.Get<Bike>("Bike").GetTransform().Position();
    game.StepSeconds(5.0f);  // long past the arrow's stay at the circle
    // Compared exactly, not within a tolerance, because a paused clock must not add even a small
    // amount.
    EXPECT_EQ(Engine::Time::ElapsedTime(), gameTime);
    EXPECT_EQ(Engine::Time::FixedTime(), fixedTime) << "no physics step";
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f);
    // The pause works beside the time scale instead of setting it to 0, so slow motion carries on
    // after resuming without having to be restored.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), slowMotion) << "the scale the ride set is left alone";
    EXPECT_EQ(ArrowAt(0).GetTransform().Position(), arrow);
    EXPECT_EQ(game.Get<Bike>("Bike").GetTransform().Position(), bike);
    EXPECT_EQ(ArrowController::CurrentArrow(), &ArrowAt(0));
    EXPECT_FALSE(Defeated()) << "no miss while paused";

    game.ClickOn("ResumeButton");
    game.Step();
    EXPECT_FALSE(Engine::Time::IsPaused());
    EXPECT_FALSE(game.IsShown("PauseMenu"));
    // A few frames let the clock and the arrow move again before they are compared with the frozen
    // values.
    game.Step(3);
    EXPECT_GT(Engine::Time::ElapsedTime(), gameTime);
    EXPECT_NE(ArrowAt(0).GetTransform().Position(), arrow);
    // The arrow is still at the circle after the pause and can be swiped as if none had happened.
    Swipe({StrokeFor(ArrowAt(0).Direction())});
    EXPECT_TRUE(ArrowAt(0).IsSwiped());
    EXPECT_FALSE(Defeated());
}

TEST_F(PauseTest, LosingTheWindowFocusPausesWithTheMenuShowingAndRegainingItKeepsThePause)
{
    game.Log().Clear();
    PauseMenu::FocusChanged(false);
    game.Step();
    EXPECT_TRUE(Engine::Time::IsPaused());
    EXPECT_TRUE(game.IsShown("PauseMenu"));
    // The reason is logged first and the pause second, so the order shows that losing focus goes
    // through the ordinary pause.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Paused: the window lost focus", "Paused"}));
    PauseMenu::FocusChanged(true);
    PauseMenu::FocusChanged(false);  // a second loss while paused changes nothing
    game.Step();
    EXPECT_TRUE(Engine::Time::IsPaused());
    EXPECT_TRUE(game.IsShown("PauseMenu"));
    // Still the two lines from the first loss: neither regaining focus nor losing it again may log
    // or pause anew.
    EXPECT_EQ(Infos().size(), 2u);
}

TEST_F(PauseTest, TheMenuStoresEachSettingAndAnnouncesItOnce)
{
    int announced = 0;
    // A lambda turned into a plain function pointer by the unary plus cannot capture, so it
    // reaches the local count through this static pointer.
    static int* counter = nullptr;
    // Assigned separately because a static is initialised once; a repeated run in the same process
    // needs the address of its new local.
    counter = &announced;
    auto listener = +[] { ++*counter; };
    GameSettings::OnSettingsChanged.Subscribe(listener);
    game.ClickOn("PauseButton");
    game.Step();

    struct Press {
        const char* button;
        const char* label;
        const char* shows;
    };
    // The rows build on each other and must keep their order. Sensitivity starts at 1x and goes
    // 1.5x, 2x, 3x and back to 1x, and the fifth press leaves it at 1.5x. Sound is pressed twice
    // and ends on, music once and ends off, which the checks after the loop rely on.
    const Press presses[] = {
        // button               label               what it shows after the press
        {"SoundButton", "SoundLabel", "SOUND: OFF"},
        {"SoundButton", "SoundLabel", "SOUND: ON"},
        {"MusicButton", "MusicLabel", "MUSIC: OFF"},
        {"SensitivityButton", "SensitivityLabel", "SWIPE SENSITIVITY: 1.5x"},
        {"SensitivityButton", "SensitivityLabel", "SWIPE SENSITIVITY: 2x"},
        {"SensitivityButton", "SensitivityLabel", "SWIPE SENSITIVITY: 3x"},
        {"SensitivityButton", "SensitivityLabel", "SWIPE SENSITIVITY: 1x"},
        {"SensitivityButton", "SensitivityLabel", "SWIPE SENSITIVITY: 1.5x"},
    };
    int expected = 0;
    for (const Press& press : presses) {
        SCOPED_TRACE(press.shows);
        game.ClickOn(press.button);
        game.Step();
        // Counts exactly one announcement per press, so both a silent change and a double one
        // fail.
        EXPECT_EQ(announced, ++expected);
        EXPECT_EQ(game.Get<Engine::UI::Text>(press.label).GetText(), press.shows);
    }
    // Removed before the restart below, since the listener is needed for the presses alone and
    // points at a local of this test.
    GameSettings::OnSettingsChanged.Unsubscribe(listener);
    const Engine::AudioSystem& audio = game.GetWorld().System<Engine::AudioSystem>();
    EXPECT_FALSE(audio.GroupMuted(Engine::AudioGroup::Effects)) << "sound switched off and on again";
    EXPECT_TRUE(audio.GroupMuted(Engine::AudioGroup::Music)) << "the music switch reaches the mix at once";
    // The fallback of -1 is a value the menu does not store, so a missing key cannot pass as a
    // saved setting.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("SettingsSound", -1), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("SettingsMusic", -1), 0);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("SettingsSwipeSensitivity", -1.0f), 1.5f);

    // A new scene load (a restart from the menu) reads them back, and the menu starts closed.
    game.ClickOn("RestartLevelButton");
    // One frame for the click and the reload at its end, and one for the new scene to start.
    game.Step(2);
    EXPECT_FALSE(Engine::Time::IsPaused());
    EXPECT_FALSE(game.IsShown("PauseMenu"));
    EXPECT_EQ(game.Get<Engine::UI::Text>("MusicLabel").GetText(), "MUSIC: OFF");
    EXPECT_EQ(game.Get<Engine::UI::Text>("SensitivityLabel").GetText(), "SWIPE SENSITIVITY: 1.5x");
}

TEST_F(PauseTest, QuitAsksTheExecutableToEndTheRun)
{
    // Static so that the lambda can set it without a capture, which the conversion to a function
    // pointer does not allow.
    static bool quit = false;
    auto listener = +[] { quit = true; };
    PauseMenu::OnQuitRequested.Subscribe(listener);
    game.ClickOn("PauseButton");
    game.Step();
    game.ClickOn("QuitButton");
    game.Step();
    PauseMenu::OnQuitRequested.Unsubscribe(listener);
    EXPECT_TRUE(quit);
}

/// One row: what the store holds before a load, and what the settings read as then.
struct StoredCase {
    const char* name;
    int sound;  ///< -1: key absent
    float sensitivity;  ///< NaN stored as is; -1: key absent
    bool soundOn;
    float readSensitivity;
    // Whether the load has to log one warning and write the corrected value back.
    bool warns;
};

TEST(GameSettingsTest, SettingsAreReadBackAtStartAndBadValuesAreCorrectedWithAWarning)
{
    // Sensitivity is held between 1 and 4: 0.25 is raised to 1, 9 is lowered to 4, and 4 itself
    // passes without a warning. NaN has no nearest bound and falls back to 1. A sound value other
    // than 0 or 1 reads as on.
    const StoredCase cases[] = {
        // name                       sound  sensitivity  on     reads  warns
        {"nothing stored: defaults", -1, -1.0f, true, 1.0f, false},
        {"sound off, 2x", 0, 2.0f, false, 2.0f, false},
        {"the range's top", 1, 4.0f, true, 4.0f, false},
        {"sensitivity too low", 1, 0.25f, true, 1.0f, true},
        {"sensitivity too high", 1, 9.0f, true, 4.0f, true},
        {"sensitivity not a number", 1, std::numeric_limits<float>::quiet_NaN(), true, 1.0f, true},
        {"sound neither 0 nor 1", 7, 1.0f, true, 1.0f, true},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game;
        if (c.sound >= 0) Engine::PlayerPrefs::SetInt("SettingsSound", c.sound);
        // NaN equals nothing, not even itself, so this test lets it through to the store and skips
        // just the marker for an absent key.
        if (!(c.sensitivity == -1.0f)) Engine::PlayerPrefs::SetFloat("SettingsSwipeSensitivity", c.sensitivity);
        ASSERT_TRUE(game.LoadScene("Main"));
        game.Step();
        EXPECT_EQ(GameSettings::Sound(), c.soundOn);
        EXPECT_TRUE(GameSettings::Music());
        EXPECT_FLOAT_EQ(GameSettings::SwipeSensitivity(), c.readSensitivity);
        // The gate is the strength divided by the sensitivity, so 2x halves the movement needed.
        // It is checked with the corrected value, which means a stored 9 divides by 4.
        EXPECT_FLOAT_EQ(ArrowController::SwipeGate(), ArrowController::SwipeStrength() / c.readSensitivity);
        int warnings = 0;
        // Counts just warnings that begin with the settings' own prefix, so warnings from
        // elsewhere in the scene do not change the result.
        for (const auto& line : game.Log().Lines())
            if (line.level == Engine::LogLevel::Warning && line.text.rfind("Setting \"Settings", 0) == 0) ++warnings;
        EXPECT_EQ(warnings, c.warns ? 1 : 0);
        // The value 7 marks the one row whose bad entry is the sound; in the other warning rows it
        // is the sensitivity, checked below.
        if (c.warns && c.sound == 7) {
            EXPECT_EQ(Engine::PlayerPrefs::GetInt("SettingsSound"), 1) << "written back";
        }
        if (c.warns && c.sound != 7) {
            EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("SettingsSwipeSensitivity"), c.readSensitivity) << "written back";
        }
    }
}

/// One row: the sensitivity, the drag (one event per frame) made at the first arrow (a Right one),
/// whether it counts as the right swipe, and whether the too-slow cue shows.
struct SlowDragCase {
    const char* name;
    float sensitivity;
    std::vector<glm::vec2> moves;
    bool swiped;
    bool cue;
};

TEST(SwipeSensitivityTest, TheSettingScalesTheGateDownAndASlowDeliberateDragShowsTheCue)
{
    // 120 / 18 is about 6.67 px per frame. That is far below the gate of 20 at 1x but level with
    // 20 / 3 at 3x, so changing the distance or the frame count can tip the second row.
    const std::vector<glm::vec2> slow120(18, glm::vec2(120.0f / 18.0f, 0.0f));  // 120 px over 0.3 s
    // Each event is measured against the gate by itself: six of 12 px add up to 72 yet fail at 1x,
    // while one of 40 px passes. The wiggle stays below the gate too, but ends only 10 px from
    // where it began, which is too little for the cue.
    const SlowDragCase cases[] = {
        // name                                    sensitivity  moves                   swiped  cue
        {"120 px over 0.3 s at 1x: cue", 1.0f, slow120, false, true},
        {"the same at 3x: gate 6.7, counts", 3.0f, slow120, true, false},
        {"12 px events at 1x: cue", 1.0f, std::vector<glm::vec2>(6, {12.0f, 0.0f}), false, true},
        {"12 px events at 2x: gate 10, counts", 2.0f, std::vector<glm::vec2>(6, {12.0f, 0.0f}), true, false},
        {"a short wiggle: no cue", 1.0f, {{10, 0}, {-10, 5}, {10, -5}}, false, false},
        {"one 40 px event at 1x: counts", 1.0f, {{40, 0}}, true, false},
    };
    for (const SlowDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeStunt stunt;
        // Stored before the load, because that is when the settings are read.
        Engine::PlayerPrefs::SetFloat("SettingsSwipeSensitivity", c.sensitivity);
        ASSERT_TRUE(stunt.Load(false));
        ASSERT_TRUE(stunt.RideToStunt());
        ASSERT_TRUE(stunt.StepUntilCurrent(0));
        EXPECT_FALSE(stunt.game.IsShown("SlowSwipeCue"));
        // Pressed before and released after, so that the cue is seen while the finger is still down.
        glm::vec2 at = stunt.game.PressOn("SwipeSurface", 1);
        stunt.game.Step();
        // The pointer takes absolute positions, so the moves are added up. The step after each one
        // keeps them as separate events instead of one larger jump that could pass the gate.
        for (const glm::vec2& move : c.moves) {
            at += move;
            stunt.game.PointerMove(at.x, at.y, 1);
            stunt.game.Step();
        }
        EXPECT_EQ(stunt.ArrowAt(0).IsSwiped(), c.swiped);
        EXPECT_FALSE(stunt.Defeated()) << "a drag too slow to count is no wrong swipe";
        EXPECT_EQ(stunt.game.IsShown("SlowSwipeCue"), c.cue);
        stunt.game.PointerUp(at.x, at.y, 1);
        // Waits slightly longer than the cue's time, so that a rounding difference in the frame
        // times cannot leave it showing.
        stunt.game.StepSeconds(SwipeController::CueSeconds + 0.1f);
        EXPECT_FALSE(stunt.game.IsShown("SlowSwipeCue")) << "the cue goes after its time";
    }
}

}  // namespace
}  // namespace Game::Testing
