/*
 * Feeds key and pointer events into a headless world and checks what game code then reads from
 * Input. Events become visible with the next frame, so a test feeds them, steps the world and
 * reads afterwards. Keys and pointers report a held state plus down and up edges that last one
 * frame, while an axis moves gradually towards the value its held keys ask for. Input is read
 * through static functions that take no world, so the test that makes another world current has to
 * put the fixture's world back.
 */
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;

class InputTest : public ::testing::Test {
protected:
    Testing::HeadlessWorld h;
};

// The defaulted comparison lets one EXPECT_EQ check the three readings together; expected values
// are written in the order held, down, up.
struct KeyReading {
    bool held, down, up;
    bool operator==(const KeyReading&) const = default;
};

KeyReading Read(KeyCode key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

TEST_F(InputTest, KeyEdgesLastOneFrameAndReadingsWaitForTheFrame)
{
    h.KeyDown(KeyCode::UpArrow);
    EXPECT_EQ(Read(KeyCode::UpArrow), (KeyReading{false, false, false})) << "not before the next frame";
    h.Step();
    EXPECT_EQ(Read(KeyCode::UpArrow), (KeyReading{true, true, false}));
    h.KeyDown(KeyCode::UpArrow);  // auto-repeat of a held key
    h.Step();
    EXPECT_EQ(Read(KeyCode::UpArrow), (KeyReading{true, false, false}));
    h.KeyUp(KeyCode::UpArrow);
    h.Step();
    EXPECT_EQ(Read(KeyCode::UpArrow), (KeyReading{false, false, true}));
    h.Step();
    EXPECT_EQ(Read(KeyCode::UpArrow), (KeyReading{false, false, false}));
    EXPECT_EQ(Read(KeyCode::DownArrow), (KeyReading{false, false, false}));
}

TEST_F(InputTest, KeyTappedBetweenFramesShowsBothEdgesButIsNotHeld)
{
    h.KeyDown(KeyCode::Space);
    h.KeyUp(KeyCode::Space);
    h.Step();
    // Held is the state at the frame, which is up again, while the edges keep what happened since
    // the last frame, so a quick tap is not lost.
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{false, true, true}));
}

TEST_F(InputTest, HeldKeyIsSeenByThePhysicsStepsOfTheSameFrame)
{
    // Records the key as each physics step sees it; a reading taken after h.Step would not show
    // what FixedUpdate saw.
    class Sampler : public Component {
    public:
        std::vector<bool> samples;

    protected:
        void FixedUpdate() override { samples.push_back(Input::GetKey(KeyCode::UpArrow)); }
    };
    auto* sampler = h.Create("Rig")->AddComponent<Sampler>();
    // Two frames last about 0.033 s, past 0.02 but short of 0.04; the third reaches 0.05 s and
    // brings the second sample.
    h.Step(2);  // one physics step at 0.02 s
    h.KeyDown(KeyCode::UpArrow);
    h.Step();  // the next, at 0.04 s, in the first frame after the press
    EXPECT_THAT(sampler->samples, ElementsAre(false, true));
}

// An empty set of held keys means that whatever the phase before held is let go.
struct AxisPhase {
    std::set<KeyCode> held;
    int frames;
};

struct AxisCase {
    const char* name;
    std::vector<AxisPhase> phases;
    float value;  // GetAxis("Horizontal") after the phases, at 60 frames per second
    float raw;
};

class HorizontalAxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(HorizontalAxisTest, AxisIsSmoothedLikeAStick)
{
    std::set<KeyCode> down;
    for (const AxisPhase& phase : GetParam().phases) {
        // Keys that drop out of the set are released before the new set is pressed. A key held in
        // both phases gets a further KeyDown, which acts as an auto-repeat and starts no new
        // press.
        for (KeyCode key : down)
            if (!phase.held.count(key)) h.KeyUp(key);
        for (KeyCode key : phase.held) h.KeyDown(key);
        down = phase.held;
        h.Step(phase.frames);
    }
    EXPECT_NEAR(Input::GetAxis("Horizontal"), GetParam().value, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().raw);
}

using K = KeyCode;
// At 3 per second a frame of 1/60 s moves the axis by 0.05: 10 frames give 0.5, 20 reach the limit
// of 1, and 5 released frames then bring it down to 0.75. On a reverse the value jumps to 0 first,
// so 0.5 becomes -0.05 after one frame of the other key, not 0.45. The raw value follows the keys
// at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalAxisTest,
    ::testing::Values(
        // name, phases of held keys with their frame counts, value and raw value at the end
        AxisCase{"OneFrameOfRight", {{{K::RightArrow}, 1}}, 0.05f, 1},
        AxisCase{"RisesAtSensitivityThree", {{{K::RightArrow}, 10}}, 0.5f, 1},
        AxisCase{"StopsAtOne", {{{K::RightArrow}, 30}}, 1.0f, 1},
        AxisCase{"FallsAtGravityThree", {{{K::RightArrow}, 20}, {{}, 5}}, 0.75f, 0},
        AxisCase{"BackToRest", {{{K::RightArrow}, 20}, {{}, 40}}, 0.0f, 0},
        AxisCase{"SnapsThroughZeroOnReverse", {{{K::RightArrow}, 10}, {{K::LeftArrow}, 1}}, -0.05f, -1},
        AxisCase{"BothHeldIsNeutral", {{{K::LeftArrow, K::RightArrow}, 10}}, 0.0f, 0},
        AxisCase{"LettersToo", {{{K::A}, 4}}, -0.2f, -1},
        AxisCase{"UnrelatedKeysIgnored", {{{K::UpArrow, K::W}, 10}}, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AxesRunOnUnscaledTime)
{
    // Scaled frame time is now 0, and an axis driven by it would stay at 0; ten unscaled frames
    // still give 0.5.
    Time::SetTimeScale(0.0f);
    h.KeyDown(KeyCode::RightArrow);
    h.Step(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
}

TEST_F(InputTest, AxisAdvancesOnceAFrameWhicheverSystemsRun)
{
    // The fixture's world has both the input system and the UI event system; a bare world with one
    // input system must give the same values.
    ClockDriver::Reset(Time::Current());
    World bare;
    World::SetCurrent(&bare);
    // One input system and six frames of 0.05 give 0.3; an axis advanced twice a frame would read
    // 0.6.
    bare.System<InputSystem>();
    Input::FeedKeyDown(KeyCode::D);
    bare.StepFrames(6);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4f);
    // `bare` is destroyed at the end of this test, so the current world must be switched back
    // before that.
    World::SetCurrent(&h.GetWorld());
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce)
{
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    // Both reads above name the same unknown axis, yet the log holds a single line.
    EXPECT_THAT(h.Log().Texts(), ElementsAre("Input axis \"Jump\" is not set up"));

    InputAxis jump;
    jump.positive = KeyCode::Space;
    jump.snap = false;
    Input::DefineAxis("Jump", jump);
    h.KeyDown(KeyCode::Space);
    h.Step(2);
    // Fields not set above keep their defaults, and these give the same 0.05 a frame as the
    // horizontal axis: 0.1 after two frames.
    EXPECT_NEAR(Input::GetAxis("Jump"), 0.1f, 1e-4f);
}

TEST_F(InputTest, PointerStateHoldsForTheFrame)
{
    h.PointerDown(100, 200, 0);
    // The last argument is the finger's id; this second finger shows up as touch 1 while the first
    // stays touch 0.
    h.PointerDown(300, 400, 1);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(300, 400));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    h.PointerMove(120, 260, 0);
    h.PointerUp(300, 400, 1);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 260));
    // The mouse readings follow the finger that was lifted, at (300, 400) and with button 0 going
    // up, although finger 0 is still down and has moved to (120, 260).
    EXPECT_EQ(Input::MousePosition(), glm::vec2(300, 400));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    h.PointerUp(120, 260, 0);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

}  // namespace
}  // namespace Engine
