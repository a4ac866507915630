/*
 * Feeds scripted pointer reports to OpenGesture at a fixed 60 updates per second and checks after
 * how many of them it fires, if at all. The fixture's helper sends the press in one update and
 * then keeps updating, so a hold is tested as a starting press plus an expected frame count. The
 * gesture keeps its state between calls within a test, which is how held and repeated presses are
 * checked.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "platform/debug_panel/OpenGesture.h"

namespace Orvik::DebugPanel::Testing {
namespace {

using Engine::PointerInput;
using Kind = PointerInput::Kind;

// A one second hold is 60 updates of this length, counted from the one after the press.
constexpr float Frame = 1.0f / 60.0f;
const glm::vec2 Screen{1080.0f, 1920.0f};
// The corner square of a 1080 x 1920 screen is 108 pixels wide; y grows upward.
const glm::vec2 Corner{20.0f, 1900.0f};

class OpenGestureTest : public ::testing::Test {
protected:
    /// Frames until the gesture fires (after the frame of `first`), up to `limit`; -1 when it never does.
    int FramesToFire(std::vector<PointerInput> first, int limit = 120, const std::vector<PointerInput>& each = {})
    {
        // Zero would mean that the gesture fired in the very update that delivered the press.
        if (gesture.Update(first, Frame, Screen)) return 0;
        for (int frame = 1; frame <= limit; ++frame)
            if (gesture.Update(each, Frame, Screen)) return frame;
        return -1;
    }

    OpenGesture gesture;
};

TEST_F(OpenGestureTest, AOneSecondHoldInTheTopLeftCornerFiresOncePerPress)
{
    EXPECT_EQ(FramesToFire({{Kind::Down, 0, Corner}}), 60);
    // The empty list reports nothing new, so the finger of the previous call is still down while
    // another 120 frames go by.
    EXPECT_EQ(FramesToFire({}), -1) << "still held: no second toggle";
    // Both reports arrive in one update and are taken in order: the release ends the old press and
    // the new one starts counting from zero.
    EXPECT_EQ(FramesToFire({{Kind::Up, 0, Corner}, {Kind::Down, 0, Corner}}), 60) << "a new press fires again";
    EXPECT_EQ(FramesToFire({{Kind::Up, 0, Corner}, {Kind::Down, Engine::Input::MousePointerId, Corner}}), 60) << "the mouse works too";
}

TEST_F(OpenGestureTest, PressesThatAreNotAStillCornerHoldDoNotFire)
{
    struct Case {
        const char* what;
        std::vector<PointerInput> first;
        std::vector<PointerInput> each;
    };
    // The dragged finger ends at (80, 1840), still inside the 108 pixel corner square, so the
    // distance moved is what rejects it, not leaving the corner.
    const Case cases[] = {
        {"outside the corner", {{Kind::Down, 0, {200.0f, 1900.0f}}}, {}},
        {"bottom-left corner", {{Kind::Down, 0, {20.0f, 20.0f}}}, {}},
        {"released early", {{Kind::Down, 0, Corner}, {Kind::Up, 0, Corner}}, {}},
        {"dragged away", {{Kind::Down, 0, Corner}, {Kind::Move, 0, Corner + glm::vec2(60.0f, -60.0f)}}, {}},
        {"second finger", {{Kind::Down, 0, Corner}, {Kind::Down, 1, {500.0f, 500.0f}}}, {}},
    };
    for (const Case& c : cases) {
        OpenGesture fresh;
        // Starts each case from a new gesture, because a finger left down by the case before would
        // otherwise still be tracked.
        gesture = fresh;
        EXPECT_EQ(FramesToFire(c.first, 120, c.each), -1) << c.what;
    }
}

TEST_F(OpenGestureTest, SmallJitterStillCountsAsAHold)
{
    // Five pixels on each axis is a move of about 7 pixels, against about 85 in the dragged case;
    // the tolerance lies between the two.
    EXPECT_EQ(FramesToFire({{Kind::Down, 0, Corner}, {Kind::Move, 0, Corner + glm::vec2(5.0f, -5.0f)}}), 60);
}

TEST_F(OpenGestureTest, TheCornerGrowsWithTheScreenButNotBelowItsMinimum)
{
    // Both orientations give a tenth of the shorter side, 1080. A tenth of 180 would be 18, so
    // there the minimum takes over.
    EXPECT_FLOAT_EQ(OpenGesture::CornerSide({1080.0f, 1920.0f}), 108.0f);
    EXPECT_FLOAT_EQ(OpenGesture::CornerSide({1920.0f, 1080.0f}), 108.0f);
    EXPECT_FLOAT_EQ(OpenGesture::CornerSide({180.0f, 320.0f}), OpenGesture::MinCornerPixels);
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
