/*
 * Drives pointer input through a GameWorld and checks which static events of TouchHandler and
 * GasButton are raised, in what order and with what data. Most tests attach RelayRecorder
 * components, press, drag or release on a small two-part screen, and compare the collected strings
 * as a whole, so an extra event fails as surely as a missing one. The events are static and
 * outlive each test's world, so a listener has to take itself off when it is destroyed.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "game/flow/GameManager.h"
#include "game/swipe/GasButton.h"
#include "game/swipe/SwipeController.h"
#include "game/swipe/TouchHandler.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {
namespace {

/// Records every relay event it hears, as "<relay>.<event>" or "drag (dx, dy)".
class RelayRecorder final : public Engine::Component {
public:
    std::vector<std::string> heard;
    bool leaveOnFirstDrag = false;

    // Not to be called twice on one recorder: the events keep duplicate subscriptions, so each
    // entry would double, and OnDestroy takes off just one of each.
    void Listen()
    {
        TouchHandler::OnDragEvent.Subscribe(this, &RelayRecorder::Drag);
        TouchHandler::OnPointerDownEvent.Subscribe(this, &RelayRecorder::TouchDown);
        TouchHandler::OnPointerUpEvent.Subscribe(this, &RelayRecorder::TouchUp);
        GasButton::OnPointerDownEvent.Subscribe(this, &RelayRecorder::GasDown);
        GasButton::OnPointerUpEvent.Subscribe(this, &RelayRecorder::GasUp);
    }
    void Drag(Engine::UI::PointerEventData& data)
    {
        // The casts drop fractions, so a delta of 30.7 would read as 30.
        heard.push_back("drag (" + std::to_string(int(data.Delta().x)) + ", " + std::to_string(int(data.Delta().y)) + ")");
        // Runs while the event is still being dispatched, and after the entry is stored, so the
        // first drag is recorded.
        if (leaveOnFirstDrag) TouchHandler::OnDragEvent.Unsubscribe(this, &RelayRecorder::Drag);
    }
    void TouchDown(Engine::UI::PointerEventData&) { heard.push_back("touch.down"); }
    void TouchUp(Engine::UI::PointerEventData&) { heard.push_back("touch.up"); }
    void GasDown(Engine::UI::PointerEventData&) { heard.push_back("gas.down"); }
    void GasUp(Engine::UI::PointerEventData&) { heard.push_back("gas.up"); }

protected:
    void OnDestroy() override
    {
        // Mirrors Listen. If leaveOnFirstDrag has already removed Drag, this call finds nothing to
        // remove, which Unsubscribe allows.
        TouchHandler::OnDragEvent.Unsubscribe(this, &RelayRecorder::Drag);
        TouchHandler::OnPointerDownEvent.Unsubscribe(this, &RelayRecorder::TouchDown);
        TouchHandler::OnPointerUpEvent.Unsubscribe(this, &RelayRecorder::TouchUp);
        GasButton::OnPointerDownEvent.Unsubscribe(this, &RelayRecorder::GasDown);
        GasButton::OnPointerUpEvent.Unsubscribe(this, &RelayRecorder::GasUp);
    }
};

/// A screen with a swipe surface in the upper half and a gas button in the lower half.
constexpr const char* RelayScreen = R"([
  { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
    { "name": "Surface", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image" }, { "type": "TouchHandler" }, { "type": "SwipeController" }] },
    { "name": "Gas", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300], "sizeDelta": [600, 300] },
        { "type": "Image" }, { "type": "GasButton" }] }] }])";

class TouchRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.AddScene("Relays", RelayScreen);
        ASSERT_TRUE(game.LoadScene("Relays"));
        // After this first frame the scene's SwipeController is subscribed to the drag event,
        // which the last test relies on.
        game.Step();
    }
    RelayRecorder& Recorder()
    {
        auto* recorder = game.Create("Recorder")->AddComponent<RelayRecorder>();
        recorder->Listen();
        return *recorder;
    }
    GameWorld game;
};

TEST_F(TouchRelayTest, GasPressAndReleaseRaiseOnlyTheGasButtonEvents)
{
    RelayRecorder& recorder = Recorder();
    const glm::vec2 gas = game.PressOn("Gas");
    game.Step();
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"gas.down"});
    game.PointerUp(gas.x, gas.y);
    game.Step();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"gas.down", "gas.up"}));
}

// The gas holds while any finger holds the button: a second finger's tap, or the first finger leaving
// while the second stays, releases nothing; the last finger's release does.
TEST_F(TouchRelayTest, GasIsReleasedOnlyWhenTheLastFingerLetsGo)
{
    using Heard = std::vector<std::string>;
    struct Step {
        const char* what;
        int finger;
        bool down;
        // The whole history up to this step, not just what the step adds.
        Heard heardAfter;
    };
    // Presses are not merged the way releases are: a second finger on a button already held still
    // adds a gas.down.
    const Step steps[] = {
        {"first finger presses", 0, true, {"gas.down"}},
        {"second finger presses", 1, true, {"gas.down", "gas.down"}},
        {"second finger lets go", 1, false, {"gas.down", "gas.down"}},
        {"second finger presses again", 1, true, {"gas.down", "gas.down", "gas.down"}},
        {"first finger lets go", 0, false, {"gas.down", "gas.down", "gas.down"}},
        {"last finger lets go", 1, false, {"gas.down", "gas.down", "gas.down", "gas.up"}},
        {"a new press after that", 0, true, {"gas.down", "gas.down", "gas.down", "gas.up", "gas.down"}},
        {"and its release", 0, false, {"gas.down", "gas.down", "gas.down", "gas.up", "gas.down", "gas.up"}},
    };
    RelayRecorder& recorder = Recorder();
    const glm::vec2 gas = game.ScreenCenterOf("Gas");
    for (const Step& step : steps) {
        // Both fingers use the same point, so only the finger number tells them apart.
        if (step.down) game.PointerDown(gas.x, gas.y, step.finger);
        else game.PointerUp(gas.x, gas.y, step.finger);
        game.Step();
        EXPECT_EQ(recorder.heard, step.heardAfter) << step.what;
    }
}

TEST_F(TouchRelayTest, SwipeRelaysOneDragPerMovementWithItsOwnDelta)
{
    RelayRecorder& recorder = Recorder();
    // Each pair is the movement since the previous one. Had the relay passed on the distance from
    // the press, the second drag would read (55, 5) instead of (25, 5).
    game.DragOn("Surface", {{30, 0}, {25, 5}, {0, -40}});
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"touch.down", "drag (30, 0)", "drag (25, 5)", "drag (0, -40)", "touch.up"}));
}

TEST_F(TouchRelayTest, WithoutListenersTheRelaysDoNothing)
{
    for (SwipeController* swipe : game.GetWorld().FindObjectsOfType<SwipeController>(true))
        TouchHandler::OnDragEvent.DisconnectAll(swipe);  // the scene's SwipeController too
    const glm::vec2 start = game.PressOn("Surface");
    game.Step();
    game.PointerMove(start.x + 50, start.y);
    game.Step();
    game.PointerUp(start.x + 50, start.y);
    game.ClickOn("Gas");
    game.Step(2);
    // The log is not cleared first, so a line written while the scene loads would fail this too.
    EXPECT_TRUE(game.Log().Lines().empty());
}

TEST_F(TouchRelayTest, ListenerLeavingDuringADragStillCompletesThatDispatchAndHearsNoMore)
{
    // The leaving recorder subscribes before the staying one, so its removal in mid-dispatch would
    // show if it made the event skip the listener after it.
    RelayRecorder& leaving = Recorder();
    leaving.leaveOnFirstDrag = true;
    RelayRecorder& staying = Recorder();
    const glm::vec2 start = game.PressOn("Surface");
    game.Step();
    // Both offsets are measured from the start point, so moving to 30 and then to 60 gives two
    // deltas of 30.
    for (float dx : {30.0f, 60.0f}) {
        game.PointerMove(start.x + dx, start.y);
        game.Step();
    }
    EXPECT_EQ(leaving.heard, (std::vector<std::string>{"touch.down", "drag (30, 0)"}));
    EXPECT_EQ(staying.heard, (std::vector<std::string>{"touch.down", "drag (30, 0)", "drag (30, 0)"}));
}

TEST_F(TouchRelayTest, SameCallbackTwiceRunsTwiceAndUnsubscribeRemovesOne)
{
    RelayRecorder& recorder = Recorder();
    GasButton::OnPointerDownEvent.Subscribe(&recorder, &RelayRecorder::GasDown);
    game.PressOn("Gas");
    game.Step();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"gas.down", "gas.down"}));
    // A subscription is matched by object and method together. This call takes the count from 2 to
    // 1; the next names a method that is bound to another event, so it must leave the 1 alone.
    GasButton::OnPointerDownEvent.Unsubscribe(&recorder, &RelayRecorder::GasDown);
    GasButton::OnPointerDownEvent.Unsubscribe(&recorder, &RelayRecorder::GasUp);  // not subscribed there
    EXPECT_EQ(GasButton::OnPointerDownEvent.Count(), 1u);
}

TEST_F(TouchRelayTest, SwipeControllerListensFromItsFirstFrameUntilDestroyed)
{
    // No recorder exists in this test, so the one subscriber is the scene's SwipeController.
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 1u);
    game.GetWorld().DestroyImmediate(&game.Object("Surface"));
    EXPECT_EQ(TouchHandler::OnDragEvent.Count(), 0u);
}

}  // namespace
}  // namespace Game::Testing
