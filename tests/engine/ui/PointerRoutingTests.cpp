/*
 * Drives pointer input through a headless world and checks which UI objects receive the resulting
 * callbacks, in what order and with what drag deltas. A test builds a canvas and elements,
 * attaches recorders with Record, feeds in pointer input through h, and calls h.Step() to run the
 * frame that handles it. Whether several inputs share one Step or are split across frames is part
 * of what is tested, because movement is merged per frame. Recorders append to the shared records
 * list, which Calls() and DragDeltas() read back. Coordinates are screen pixels with y up, so a
 * centred element sits at (540, 960) on the 1080 x 1920 screen.
 */
#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PointerRoutingTest : public UiTest {
protected:
    // Created in SetUp with sorting order 0; the parent of the elements in most tests.
    GameObject* canvas = nullptr;

    void SetUp() override { canvas = MakeCanvas(); }

    // Dereferences the lookup result, so the world must already have an EventSystem.
    EventSystem& Events() { return *h.GetWorld().FindSystem<EventSystem>(); }
};

// ---- which element takes the press --------------------------------------------------------------------

struct PressCase {
    const char* name;
    // Runs after both elements have their recorders and before the press, so each case changes one
    // thing in an otherwise working scene.
    std::function<void(GameObject* back, GameObject* front, GameObject* canvas)> setup;
    const char* expected;  // object that gets "down", or "" for none
};

// The fixture's SetUp still runs for each case, so changes made to the canvas by one case do not
// reach the next.
class PressTargetTest : public PointerRoutingTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTargetTest, PressGoesToTopmostReceiver)
{
    // Two overlapping elements; Front is the later sibling, so it is drawn and hit on top.
    GameObject* back = MakeElement("Back", canvas, {0, 0}, {300, 300});
    // Front spans x 440 to 740 and Back 390 to 690. The press at x = 560 lies inside both, so only
    // stacking and the case's change decide who gets it.
    GameObject* front = MakeElement("Front", canvas, {50, 0}, {300, 300});
    Record(back);
    Record(front);
    GetParam().setup(back, front, canvas);

    h.PointerDown(560, 960);
    h.Step();

    // An exact match on the whole list: the covered element must stay silent as well, not just
    // come second.
    if (std::string(GetParam().expected).empty()) EXPECT_THAT(Calls(), IsEmpty());
    else EXPECT_THAT(Calls(), ElementsAre(std::string("down ") + GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressTargetTest,
    ::testing::Values(
        // name, what changes, who gets the press
        PressCase{"LaterSiblingOnTop", [](auto, auto, auto) {}, "Front"},
        PressCase{"FrontNotRaycastTarget", [](auto, GameObject* f, auto) { f->GetComponent<Image>()->SetRaycastTarget(false); }, "Back"},
        PressCase{"FrontImageDisabled", [](auto, GameObject* f, auto) { f->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        PressCase{"FrontInactive", [](auto, GameObject* f, auto) { f->SetActive(false); }, "Back"},
        PressCase{"CanvasInactive", [](auto, auto, GameObject* c) { c->SetActive(false); }, ""},
        PressCase{"CanvasDisabled", [](auto, auto, GameObject* c) { c->GetComponent<Canvas>()->SetEnabled(false); }, ""},
        PressCase{"BackMovedToLastSibling",
                  [](GameObject* b, auto, GameObject* c) { b->GetTransform().SetParent(nullptr); b->GetTransform().SetParent(&c->GetTransform()); },
                  "Back"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, HigherSortingOrderCanvasIsOnTop)
{
    // The orders are 5, 0 and -1 for Overlay, the fixture's canvas and Low. Low is created last,
    // so a raycast that went by creation order would return Lowest and fail here.
    GameObject* overlay = MakeCanvas("Overlay", 5);
    GameObject* under = MakeElement("Under", canvas, {0, 0}, {200, 200});
    GameObject* above = MakeElement("Above", overlay, {0, 0}, {200, 200});
    // A canvas created later but with a lower order stays beneath.
    GameObject* low = MakeCanvas("Low", -1);
    MakeElement("Lowest", low, {0, 0}, {200, 200});

    EXPECT_EQ(Events().Raycast(h.GetWorld(), {540, 960}), above);
    // Hiding the top canvas must expose the order 0 one, not the one of order -1, which also
    // covers the point.
    overlay->SetActive(false);
    EXPECT_EQ(Events().Raycast(h.GetWorld(), {540, 960}), under);
}

TEST_F(PointerRoutingTest, PressBubblesToFirstParentWithHandler)
{
    GameObject* panel = MakeElement("Panel", canvas, {0, 0}, {600, 600});
    GameObject* icon = MakeElement("Icon", panel, {0, 0}, {100, 100});
    // Badge lies on top at the pressed point, but neither it nor Icon has a handler yet, so the
    // press climbs two levels to reach Panel.
    GameObject* badge = MakeElement("Badge", icon, {0, 0}, {50, 50});
    Record(panel);

    // Press and release both arrive before a single Step; neither may be dropped, and the full
    // down, up, click sequence comes out of that one frame.
    h.PointerDown(540, 960);
    h.PointerUp(540, 960);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Panel", "up Panel", "click Panel"));

    // A handler nearer the hit element wins.
    records.clear();
    // Panel keeps its recorder, so the exact match below also proves that the event stops at Icon
    // and does not climb further.
    Record(icon);
    h.PointerDown(540, 960);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Icon"));
    (void)badge;
}

TEST_F(PointerRoutingTest, RotatedAndScaledElementsAreHitWhereTheyAppear)
{
    GameObject* bar = MakeElement("Bar", canvas, {0, 0}, {400, 40});
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 40 wide, 400 tall on screen
    // The rotated bar covers x 520 to 560 and y 760 to 1160. The point (540, 1110) is inside only
    // because of the rotation, and (690, 960) would be inside only without it.
    EXPECT_EQ(Events().Raycast(h.GetWorld(), {540, 960 + 150}), bar);
    EXPECT_EQ(Events().Raycast(h.GetWorld(), {540 + 150, 960}), nullptr);

    bar->GetTransform().SetLocalScale({2, 2, 1});
    // Doubled, the bar covers x 500 to 580 and y 560 to 1360. The point (570, 1310) was outside in
    // both directions before scaling.
    EXPECT_EQ(Events().Raycast(h.GetWorld(), {540 + 30, 960 + 350}), bar);
}

// ---- drags and releases -------------------------------------------------------------------------------

TEST_F(PointerRoutingTest, DragAndReleaseGoToThePressTarget)
{
    GameObject* surface = MakeElement("Surface", canvas, {0, 0}, {200, 200});
    GameObject* other = MakeElement("Other", canvas, {0, 400}, {200, 200});
    Record(surface);
    Record(other);

    h.PointerDown(540, 960);
    h.Step();
    h.PointerMove(540, 1060);
    h.Step();
    // Surface ends at y = 1060 and Other starts at 1260. Other has a recorder too, so the exact
    // match shows that it gets no callback, while Surface keeps the drag and gets no click.
    h.PointerMove(540, 1360);  // now over Other
    h.Step();
    h.PointerUp(540, 1360);
    h.Step();

    EXPECT_THAT(Calls(), ElementsAre("down Surface", "begin Surface", "drag Surface", "drag Surface", "up Surface", "end Surface"));
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedElement)
{
    GameObject* button = MakeElement("Button", canvas, {0, 0}, {200, 200});
    MakeElement("Elsewhere", canvas, {0, 400}, {200, 200});
    Record(button);

    h.PointerDown(540, 960);
    h.PointerUp(545, 963);  // within one frame and under the drag threshold: a tap
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Button", "up Button", "click Button"));

    // Dragged about but let go over it again: still a click, since no other object took the drag.
    records.clear();
    h.PointerDown(540, 960);
    h.PointerMove(600, 1000);
    h.Step();
    // The release position differs from the last move by (-40, -30), which accounts for the second
    // "drag" before "up".
    h.PointerUp(560, 970);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Button", "begin Button", "drag Button", "drag Button", "up Button", "click Button", "end Button"));

    records.clear();
    h.PointerDown(540, 960);
    h.Step();
    // No separate move is sent: the jump to the release point alone starts the drag. The point
    // lies over Elsewhere, so Button gets "up" and "end" but no "click".
    h.PointerUp(540, 1360);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Button", "begin Button", "drag Button", "up Button", "end Button"));
}

// One move from the press point and whether it should start a drag.
struct ThresholdCase {
    const char* name;
    float threshold;
    // An offset in pixels, y up; its length is what counts, not the larger of x and y.
    glm::vec2 move;
    bool drags;
};

class DragThresholdTest : public PointerRoutingTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, DragStartsOnlyPastTheThreshold)
{
    Record(MakeElement("Surface", canvas, {0, 0}, {400, 400}));
    // Set before the press so that the case does not depend on the default threshold.
    Events().SetDragThreshold(GetParam().threshold);

    h.PointerDown(540, 960);
    h.Step();
    h.PointerMove(540 + GetParam().move.x, 960 + GetParam().move.y);
    h.Step();

    // The bound is inclusive: a move of exactly 10 with threshold 10 drags. For diagonals, (7, 7)
    // is about 9.9 long and stays, while (8, 8) is about 11.3 and drags.
    if (GetParam().drags) EXPECT_THAT(Calls(), ElementsAre("down Surface", "begin Surface", "drag Surface"));
    else EXPECT_THAT(Calls(), ElementsAre("down Surface"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragThresholdTest,
    ::testing::Values(
        // name, threshold (px), move from the press point, drag starts
        ThresholdCase{"NinePixelsStays", 10, {9, 0}, false},
        ThresholdCase{"TenPixelsDrags", 10, {0, -10}, true},
        ThresholdCase{"DiagonalUnderThreshold", 10, {7, 7}, false},
        ThresholdCase{"DiagonalPastThreshold", 10, {8, 8}, true},
        ThresholdCase{"RaisedThresholdHolds", 30, {25, 0}, false},
        ThresholdCase{"ZeroThresholdDragsAtOnce", 0, {1, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, DragEventsComeOncePerMovingFrameWithCoalescedDeltaYUp)
{
    Record(MakeElement("Surface", canvas, {0, 0}, {1000, 1000}));

    h.PointerDown(540, 960);
    h.Step();
    // Three moves before one frame: one drag event with their sum; down the screen is negative y.
    h.PointerMove(560, 950);
    h.PointerMove(580, 940);
    h.PointerMove(600, 930);
    h.Step();
    h.Step(3);  // no movement, no drag events
    h.PointerMove(600, 980);
    h.Step();
    // Two moves that cancel out within one frame: the net delta is zero, so no third entry appears
    // in the list below.
    h.PointerMove(590, 980);
    h.PointerMove(600, 980);  // back where it was this frame: no movement
    h.Step();

    EXPECT_THAT(DragDeltas(), ElementsAre(glm::vec2(60, -30), glm::vec2(0, 50)));
}

TEST_F(PointerRoutingTest, FirstDragDeltaIsTheMovementOfItsFrame)
{
    // A slow start under the threshold is not added to the first drag event.
    Record(MakeElement("Surface", canvas, {0, 0}, {1000, 1000}));
    h.PointerDown(500, 900);
    h.Step();
    // Five pixels, too short to start a drag. The next frame ends 30 pixels from the press, yet
    // its delta must be 25, the part moved in that frame.
    h.PointerMove(505, 900);
    h.Step();
    h.PointerMove(530, 900);
    h.Step();
    EXPECT_THAT(DragDeltas(), ElementsAre(glm::vec2(25, 0)));
    // The drag is the last callback received, so the last record holds its position: the pointer's
    // current place, not the press point.
    EXPECT_EQ(records.back().position, glm::vec2(530, 900));
}

TEST_F(PointerRoutingTest, MovementReportedWithTheReleaseIsDraggedFirst)
{
    Record(MakeElement("Surface", canvas, {0, 0}, {1000, 1000}));
    h.PointerDown(540, 960);
    h.Step();
    h.PointerUp(600, 960);
    h.Step();
    // Surface spans x 40 to 1040, so the release at 600 is still over it and the click comes even
    // though a drag took place.
    EXPECT_THAT(Calls(), ElementsAre("down Surface", "begin Surface", "drag Surface", "up Surface", "click Surface", "end Surface"));
    EXPECT_THAT(DragDeltas(), ElementsAre(glm::vec2(60, 0)));
}

TEST_F(PointerRoutingTest, DragsArriveWhileTimeIsFrozen)
{
    Record(MakeElement("Surface", canvas, {0, 0}, {1000, 1000}));
    // With the time scale at zero, a drag dispatch that depended on scaled time would deliver
    // nothing.
    Time::SetTimeScale(0.0f);
    h.PointerDown(540, 960);
    h.Step();
    h.PointerMove(540, 1000);
    h.Step();
    EXPECT_THAT(DragDeltas(), ElementsAre(glm::vec2(0, 40)));
}

TEST_F(PointerRoutingTest, DragTakenByAnotherHandlerEndsThePressWithoutClick)
{
    // A press handler (like a button) inside a draggable area: the drag takes the gesture over.
    class PressOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    public:
        std::vector<std::string>* calls = nullptr;
        void OnPointerDown(PointerEventData&) override { calls->push_back("down"); }
        void OnPointerUp(PointerEventData&) override { calls->push_back("up"); }
        void OnPointerClick(PointerEventData&) override { calls->push_back("click"); }
    };
    class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    public:
        std::vector<std::string>* calls = nullptr;
        void OnBeginDrag(PointerEventData&) override { calls->push_back("begin"); }
        void OnDrag(PointerEventData&) override { calls->push_back("drag"); }
        void OnEndDrag(PointerEventData&) override { calls->push_back("end"); }
    };
    // Both components write to this one list, so the order of calls across the two objects can be
    // checked.
    std::vector<std::string> calls;
    GameObject* area = MakeElement("Area", canvas, {0, 0}, {800, 800});
    GameObject* item = MakeElement("Item", area, {0, 0}, {200, 200});
    area->AddComponent<DragOnly>()->calls = &calls;
    item->AddComponent<PressOnly>()->calls = &calls;

    h.PointerDown(540, 960);
    h.Step();
    h.PointerMove(540, 1000);
    h.Step();
    h.PointerUp(540, 1000);
    h.Step();
    // The press goes to Item, and the drag to Area, its nearest ancestor that handles drags. Item
    // gets its "up" between "begin" and the first "drag", and the real release afterwards brings
    // it neither a second "up" nor a click.
    EXPECT_THAT(calls, ElementsAre("down", "begin", "up", "drag", "end"));
}

TEST_F(PointerRoutingTest, HandlerExceptionIsLoggedAndDispatchGoesOn)
{
    class Throwing : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    // The registered name, not the C++ class name, is what the log message expected below
    // contains.
    RegisterType<Throwing>("ThrowingHandler");
    GameObject* target = MakeElement("Target", canvas, {0, 0}, {200, 200});
    target->AddComponent<Throwing>();
    // Added to the same object after the throwing handler, so "down Target" in the list shows that
    // the remaining handlers of that object still run.
    Record(target);

    h.PointerDown(540, 960);
    h.Step();
    h.PointerUp(540, 960);
    h.Step();

    EXPECT_THAT(h.Log().Texts(), ElementsAre("Exception in OnPointerDown of ThrowingHandler on \"Canvas/Target\": boom"));
    EXPECT_THAT(Calls(), ElementsAre("down Target", "up Target", "click Target"));
}

TEST_F(PointerRoutingTest, TargetDestroyedMidGestureGetsNothingMore)
{
    GameObject* surface = MakeElement("Surface", canvas, {0, 0}, {400, 400});
    Record(surface);
    h.PointerDown(540, 960);
    h.PointerMove(540, 1000);
    h.Step();
    // Destroyed between frames while the pointer is still down, so the event system is left in
    // mid-drag with a target that no longer exists.
    h.GetWorld().DestroyImmediate(surface);
    h.PointerMove(540, 1040);
    h.Step();
    h.PointerUp(540, 1040);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down Surface", "begin Surface", "drag Surface"));
    // The gesture must also be closed in the event system's own state, not just fall silent.
    EXPECT_FALSE(Events().IsPointerPressed(0));
}

TEST_F(PointerRoutingTest, FingersAndMouseMakeSeparateGestures)
{
    Record(MakeElement("Left", canvas, {-300, 0}, {200, 200}));
    Record(MakeElement("Right", canvas, {300, 0}, {200, 200}));

    // The elements are centred at x = 240 and x = 840, so each pointer lands on its own one.
    h.PointerDown(240, 960, 0);
    h.PointerDown(840, 960, Input::MousePointerId);
    h.Step();
    h.PointerMove(240, 1000, 0);
    h.PointerMove(840, 900, Input::MousePointerId);
    h.Step();

    // Presses in arrival order; each pointer's coalesced drag at the end of the input step, by pointer id.
    EXPECT_THAT(Calls(), ElementsAre("down Left", "down Right", "begin Right", "drag Right", "begin Left", "drag Left"));
    EXPECT_THAT(DragDeltas(), ElementsAre(glm::vec2(0, -60), glm::vec2(0, 40)));
}

TEST_F(PointerRoutingTest, SecondPressOfAPointerStillDownReleasesTheFirst)
{
    Record(MakeElement("A", canvas, {-300, 0}, {200, 200}));
    Record(MakeElement("B", canvas, {300, 0}, {200, 200}));
    h.PointerDown(240, 960);
    h.Step();
    // The new position is 600 pixels away but counts as a new press, not as movement: A is
    // released where it was pressed, so it gets a click and no drag before B gets its "down".
    h.PointerDown(840, 960);  // the release of the first press was lost
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("down A", "up A", "click A", "down B"));
}

}  // namespace
}  // namespace Engine::UI::Testing
