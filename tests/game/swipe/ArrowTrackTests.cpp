/*
 * Drives the arrow track, its circle and the tutorial through a loaded ride scene frame by frame,
 * then checks the elected arrow, the launch and phase timing, and the verdict on a drag. Each test
 * calls Load first; those that need arrows then call StartTrack and step a frame before they touch
 * the arrow list. Results are read back from state shared across the scene: the phase controller,
 * the static current arrow and drag event, the time scale and the log. Log checks compare whole
 * lists of lines, so the log is cleared just before the action under test.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/CircleBehaviour.h"
#include "game/swipe/TouchHandler.h"
#include "game/swipe/Tutorial.h"
#include "game/vehicles/IVehicle.h"
#include "platform/tween/TweenSystem.h"
#include "tests/game/RideScene.h"
#include "tests/support/LogCapture.h"

// The track, the circle and the tutorial on a small screen added to the flow suites' ride scene. The
// track's object starts inactive; a test sets the phase controller's arrows and activates it, as the
// second phase would.
namespace Game::Testing {
namespace {

using Strings = std::vector<std::string>;
using Directions = std::vector<ArrowDirection>;

/// Circle at (540, 1000) in canvas units, start point 500 to its right, end point 500 to its left; a
/// travel of 1 s, launches 0.5 s apart. The circle starts red.
constexpr const char* TrackScreen = R"(, { "name": "Screen", "components": [{ "type": "Canvas" }], "children": [
  { "name": "Surface", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image" }, { "type": "TouchHandler" }] },
  { "id": "arrowTemplate", "name": "ArrowTemplate", "active": false,
    "components": [{ "type": "RectTransform", "sizeDelta": [100, 100] }, { "type": "Arrow" }] },
  { "id": "arrowStart", "name": "Start", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1040, 1000] }] },
  { "id": "arrowEnd", "name": "End", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [40, 1000] }] },
  { "id": "circle", "name": "Circle", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [540, 1000] },
      { "type": "Image", "color": [1, 0, 0, 1], "raycastTarget": false },
      { "type": "CircleBehaviour", "m_image": { "ref": "circle" } }] },
  { "name": "Track", "active": false, "components": [
      { "type": "RectTransform" },
      { "type": "ArrowController", "m_tutorial": { "ref": "tutorial" }, "m_arrowTemplate": { "ref": "arrowTemplate" },
        "m_startPoint": { "ref": "arrowStart" }, "m_endPoint": { "ref": "arrowEnd" }, "m_circle": { "ref": "circle" },
        "m_spawnDelay": 0.5, "m_arrowSpeed": 1 }] },
  { "id": "tutorial", "name": "Tutorial", "active": false, "components": [
      { "type": "RectTransform" },
      { "type": "Tutorial", "m_swipeText": { "ref": "text" }, "m_backgroundImage": { "ref": "backdrop" }, "m_circle": { "ref": "circle" } }],
    "children": [
      { "id": "backdrop", "name": "Backdrop", "components": [{ "type": "RectTransform" }, { "type": "Image", "enabled": false, "raycastTarget": false }] },
      { "id": "text", "name": "TutorialText", "active": false, "components": [{ "type": "RectTransform" }, { "type": "Text", "raycastTarget": false }] }] }] })";

// GoogleTest builds a new fixture for each test, so no scene carries over from one test to the
// next; static state such as the time scale and the drag event's listeners isn't part of the
// fixture.
class ArrowTrackTest : public ::testing::Test {
protected:
    /// Loads the scene; with `tutorial` on a fresh store, so that the tutorial is required.
    void Load(bool tutorial)
    {
        // A stored 0 makes this a later load, with no tutorial. It is written before the scene
        // loads, so start-up code already finds it.
        if (!tutorial) Engine::PlayerPrefs::SetInt("Tutorial", 0);
        std::string scene = RideScene();
        // Appends the screen to the scene's outermost list: the last ']' closes that list, and
        // TrackScreen opens with a comma, so [A, B] becomes [A, B, Screen]. This needs at least
        // one object already in the list and no later ']' in the scene text.
        scene.insert(scene.rfind(']'), TrackScreen);
        game.AddScene("Track", scene);
        ASSERT_TRUE(game.LoadScene("Track"));
        game.Step();
        // Set after the first frame, so the test starts at normal speed whatever that frame or an
        // earlier test left behind.
        Engine::Time::SetTimeScale(1.0f);
    }
    /// Gives the ride these arrows and brings the track to life; its start-up runs in the next frame.
    void StartTrack(const Directions& arrows)
    {
        // ArrowList() gives the controller's own list, so this replaces the ride's arrows. It must
        // be filled before the start-up frame, which builds one arrow per entry.
        PhaseController::Instance()->ArrowList() = arrows;
        game.Object("Track").SetActive(true);
    }
    ArrowController& Track() { return game.Get<ArrowController>("Track"); }
    // Indexes follow the order of the arrow list. at() throws past its end, so call this only
    // after the start-up frame.
    Arrow& ArrowAt(std::size_t i) { return *Track().SpawnedArrowsList().at(i).Get(); }
    glm::vec3 CirclePosition() { return game.Object("Circle").GetTransform().Position(); }
    // Needs a vehicle in the scene, so the test that destroys the bike doesn't use it.
    bool Defeated() { return PhaseController::Instance()->Vehicle()->IsDead(); }
    /// One gesture with one drag event of `delta`.
    void Drag(glm::vec2 delta) { game.DragOn("Surface", {delta}); }
    std::vector<std::string> Infos() { return Engine::Testing::LogTexts(game.Log(), Engine::LogLevel::Info); }

    FlowWorld game;
};

TEST_F(ArrowTrackTest, StartUpBuildsTurnedArrowsAtTheStartPointAndLaunchesTheFirstAtOnce)
{
    Load(false);
    StartTrack({ArrowDirection::Right, ArrowDirection::Up, ArrowDirection::Left, ArrowDirection::Down});
    // Activation alone doesn't subscribe the track to drags; the count turns 1 only with the
    // start-up in the next frame.
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 0u);
    game.Step();
    ASSERT_EQ(Track().SpawnedArrowsList().size(), 4u);
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 1u);
    const glm::vec3 start = game.Object("Start").GetTransform().Position();
    // A graphic that points right at zero rotation points the arrow's way: counter-clockwise quarter turns.
    const glm::vec3 pointing[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Engine::Transform& arrow = ArrowAt(i).GetTransform();
        EXPECT_LT(glm::distance(arrow.Position(), start), 1e-3f);
        EXPECT_LT(glm::distance(arrow.Right(), pointing[i]), 1e-5f);
        EXPECT_EQ(ArrowAt(i).GetGameObject().Parent(), &Track().GetGameObject());
        EXPECT_EQ(ArrowAt(i).GetGameObject().ActiveSelf(), i == 0);
    }
    EXPECT_EQ(Track().GetClosestArrow(), &ArrowAt(3)) << "all at the start point: the later arrow wins the tie";
    // Being the closest isn't enough to be current: the arrow must also be within the detect
    // distance, and the start point lies 1040 - 540 = 500 canvas units from the circle.
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    EXPECT_TRUE(game.Errors().empty());

    // The drag event is static and outlives the track, so destroying the track has to take its
    // listener away; one left behind would also upset the listener counts of later tests.
    game.GetWorld().DestroyImmediate(&Track().GetGameObject());
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 0u);
}

TEST_F(ArrowTrackTest, AnArrowAtExactlyTheDetectDistanceIsOutsideAndTimeScaleZeroFreezesTheTrack)
{
    Load(false);
    Engine::Time::SetTimeScale(0.0f);
    StartTrack({ArrowDirection::Right, ArrowDirection::Up});
    // 120 frames of 1/60 s are 2 s of unscaled time, past the second launch at 0.5 s and the third
    // phase at 0.5 + 0.55 = 1.05 s, so a timer that ignored the time scale would show here.
    game.Step(120);
    const glm::vec3 start = game.Object("Start").GetTransform().Position();
    EXPECT_LT(glm::distance(ArrowAt(0).GetTransform().Position(), start), 1e-3f) << "the first arrow doesn't move";
    EXPECT_FALSE(ArrowAt(1).GetGameObject().ActiveSelf()) << "no later launch";
    EXPECT_EQ(PhaseController::Instance()->CurrentPhase(), Phase::FirstPhase);

    // The waiting second arrow, placed by hand: the election looks at every arrow, launched or not.
    Engine::Transform& waiting = ArrowAt(1).GetTransform();
    // The offset is along y alone, so the distance equals the detect distance itself; the election
    // takes only arrows strictly nearer, as the next placement, 0.01 closer, shows.
    waiting.SetPosition(CirclePosition() + glm::vec3(0, ArrowController::DetectDistance(), 0));
    game.Step();
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    waiting.SetPosition(CirclePosition() + glm::vec3(0, ArrowController::DetectDistance() - 0.01f, 0));
    game.Step();
    EXPECT_EQ(ArrowController::CurrentArrow(), &ArrowAt(1));
    game.Log().Clear();
    // Taking the elected arrow back out unswiped counts as a miss and defeats the vehicle, even
    // though time stands still and the arrow was never launched.
    waiting.SetPosition(CirclePosition() + glm::vec3(0, ArrowController::DetectDistance(), 0));
    game.Step();
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    EXPECT_EQ(Infos(), Strings{"Swiped arrow !COOL"});
    EXPECT_TRUE(Defeated());
}

TEST_F(ArrowTrackTest, WithOneArrowTheThirdPhaseComesAtFiftyFivePercentOfItsTravel)
{
    Load(false);
    StartTrack({ArrowDirection::Up});
    game.Step();
    // Taken after the start-up frame, in which the only arrow is launched, so the differences
    // below measure its travel.
    const double t0 = Engine::Time::ElapsedTime();
    ASSERT_TRUE(game.StepUntil([] { return PhaseController::Instance()->CurrentPhase() == Phase::ThirdPhase; }, 120));
    // With one arrow there is no spawn delay to add: 0.55 x 1 s of travel. The timer may fire up
    // to a frame late, but the next check allows no early start beyond rounding.
    EXPECT_NEAR(Engine::Time::ElapsedTime() - t0, 0.55, 1.0 / 60.0);
    EXPECT_GE(Engine::Time::ElapsedTime() - t0, 0.55 - 1e-4);
}

/// Run without and with the tutorial required.
class EmptyArrowListTest : public ArrowTrackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyArrowListTest, ElectsNothingMissesNothingAndNeverStartsTheThirdPhase)
{
    const bool tutorial = GetParam();
    Load(tutorial);
    StartTrack({});
    // 200 frames are over 3 s, well past the point where a one-arrow track would have started the
    // third phase.
    game.Step(200);
    EXPECT_TRUE(Track().SpawnedArrowsList().empty());
    EXPECT_EQ(Track().GetClosestArrow(), nullptr);
    EXPECT_EQ(ArrowController::CurrentArrow(), nullptr);
    EXPECT_EQ(PhaseController::Instance()->CurrentPhase(), Phase::FirstPhase);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(game.IsShown("Tutorial"), tutorial) << "activated, with nothing to teach";
    EXPECT_TRUE(game.Errors().empty());
    game.Log().Clear();
    // The same drag has two outcomes: on a later load a swipe with no arrow at the circle defeats
    // the vehicle, while with the tutorial required it is ignored.
    Drag({-25, 0});
    EXPECT_EQ(Infos(), tutorial ? Strings{} : Strings{"No Arrows !COOL"});
    EXPECT_EQ(Defeated(), !tutorial);
}

// Bool() yields false, then true: the later load first, then the first run.
INSTANTIATE_TEST_SUITE_P(LaterLoadAndFirstRun, EmptyArrowListTest, ::testing::Bool());

TEST_F(ArrowTrackTest, WithoutAVehicleEveryDragIsJudgedButTheMissingVehicleIsReportedOnce)
{
    Load(false);
    game.GetWorld().DestroyImmediate(&game.Object("Bike"));
    StartTrack({});
    game.Step();
    game.Log().Clear();
    // Each of the four drags logs its verdict, yet the error about the vehicle stays at one.
    for (int i = 0; i < 4; ++i) Drag({-25, 0});
    EXPECT_EQ(Infos(), (Strings(4, "No Arrows !COOL")));
    ASSERT_EQ(game.Errors().size(), 1u);
    EXPECT_NE(game.Errors()[0].find("found no vehicle to defeat"), std::string::npos) << game.Errors()[0];
}

TEST_F(ArrowTrackTest, WithFewerThanThreeArrowsTheTutorialTeachesThoseAndHidesAfterTheLast)
{
    Load(true);
    StartTrack({ArrowDirection::Up, ArrowDirection::Down});
    game.Step();
    const Tutorial& tutorial = game.Get<Tutorial>("Tutorial");
    EXPECT_EQ(tutorial.TutorArrowList(), (Directions{ArrowDirection::Up, ArrowDirection::Down}));
    const char* const texts[] = {"SWIPE UP", "SWIPE DOWN"};
    const char* const lines[] = {"this1", "this"};
    const glm::vec2 strokes[] = {{0, 40}, {0, -40}};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // A time scale of 0 marks the tutorial's pause at an arrow. The second arrow runs 0.5 s
        // behind the first, which at the 0.15 left by the first swipe takes about 0.5 / 0.15 x 60
        // = 200 frames, within the 300 allowed.
        ASSERT_TRUE(game.StepUntil([] { return Engine::Time::TimeScale() == 0.0f; }, 300));
        EXPECT_EQ(game.Get<Engine::UI::Text>("TutorialText").GetText(), texts[k]);
        EXPECT_TRUE(game.Get<Engine::UI::Image>("Backdrop").Enabled());
        game.Log().Clear();
        Drag(strokes[k]);
        EXPECT_EQ(Infos(), (Strings{"Change Time Scale 2", lines[k]}));
        EXPECT_EQ(game.IsShown("Tutorial"), k == 0);
        // A right swipe ends the pause in slow motion, not at normal speed, and this holds after
        // the last taught arrow too.
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.15f);
    }
    EXPECT_TRUE(game.Errors().empty());
}

TEST_F(ArrowTrackTest, AnArrowOfNoKnownDirectionDefeatsOnAnySwipeOutsideTheTutorial)
{
    Load(false);
    StartTrack({ArrowDirection::Right});
    game.Step();
    // 7 is none of the four directions. It is set after start-up, so the arrow was built as Right;
    // the drag to the right below would be correct for that, and the defeat shows that the value
    // at the time of the drag is judged.
    ArrowAt(0).SetDirectionValue(static_cast<ArrowDirection>(7));
    ASSERT_TRUE(game.StepUntil([&] { return ArrowController::CurrentArrow() == &ArrowAt(0); }, 300));
    game.Log().Clear();
    Drag({40, 0});
    EXPECT_EQ(Infos(), (Strings{"THSS", "!COOL"}));
    EXPECT_TRUE(Defeated());
    EXPECT_FALSE(ArrowAt(0).IsSwiped());
}

TEST_F(ArrowTrackTest, OverlappingPulsesBothRunToTheirEndsAndTheCircleRestsWhite)
{
    Load(false);
    CircleBehaviour& circle = game.Get<CircleBehaviour>("Circle");
    EXPECT_FLOAT_EQ(circle.Red(), 1.0f);
    EXPECT_FLOAT_EQ(circle.Green(), 0.0f) << "taken from the image at start-up";
    auto& tweens = Orvik::Tween::TweenSystem::Of(game.GetWorld());
    // The baseline keeps tweens that other objects may be running out of the counts below.
    const std::size_t before = tweens.ActiveCount();
    circle.CorrectSwipeAnimation();
    game.Step(5);
    circle.CorrectSwipeAnimation();
    // Each pulse runs four tweens, so 4 + 4 = 8 are active; had the second replaced the first,
    // only 4 would be.
    EXPECT_EQ(tweens.ActiveCount(), before + 8) << "the second pulse stops none of the first";
    game.Step(60);
    EXPECT_EQ(tweens.ActiveCount(), before);
    EXPECT_FLOAT_EQ(circle.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(circle.Red(), 1.0f);
    EXPECT_FLOAT_EQ(circle.Green(), 1.0f);
    EXPECT_FLOAT_EQ(circle.Blue(), 1.0f);
    // The image follows the circle's colour values, and it ends white rather than going back to
    // the red it started with.
    EXPECT_EQ(game.Get<Engine::UI::Image>("Circle").Color(), Engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace Game::Testing
