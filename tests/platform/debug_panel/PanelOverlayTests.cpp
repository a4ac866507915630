// The panel's drawing layer in a headless world: Dear ImGui lays the panel out without a GPU, and
// pointer reports reach it as they would from the window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "platform/debug_panel/Panel.h"
#include "platform/debug_panel/PanelOverlay.h"
#include "tests/platform/debug_panel/TestContainer.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::DebugPanel::Testing {
namespace {

using Engine::PointerInput;

class PanelOverlayTest : public ::testing::Test {
protected:
    PanelOverlayTest()
    {
        // Panel is static state shared by the tests of this process, so whatever an earlier test
        // left is dropped before this container is added. The destructor resets it again for the
        // tests that follow.
        Panel::Reset();
        Panel::Options().AddContainer(container);
        // The world owns the overlay from here on; the plain pointer is good for as long as the
        // world lives.
        overlay = &world.GetWorld().AddSystem(std::make_unique<PanelOverlay>());
    }
    ~PanelOverlayTest() override { Panel::Reset(); }

    void Open()
    {
        Panel::Show();
        // Dear ImGui works with sizes measured in earlier frames, so a newly shown window takes a
        // few frames to settle.
        world.Step(3);
    }
    /// The centre of a drawn item in screen pixels (y upward), after letting the layout settle.
    glm::vec2 Where(const std::string& label)
    {
        std::optional<PanelView::Rect> rect;
        // The item may not be drawn yet, as with the members of a list that was only just opened,
        // so it gets up to five frames to appear.
        for (int frame = 0; frame < 5 && !rect; ++frame) {
            world.Step();
            rect = overlay->View().ItemRect(label);
        }
        // The first rectangle can come from a layout that is still moving, so the item is looked
        // up again two frames later and that position is used.
        world.Step(2);
        rect = overlay->View().ItemRect(label);
        if (!rect) throw Engine::Testing::AssertionFailure("the panel drew no \"" + label + "\"");
        const glm::vec2 center = rect->Center();
        // Dear ImGui counts y from the top while pointer reports count it from the bottom: on a
        // screen 1920 high, a centre at y 100 becomes 1820.
        return {center.x, static_cast<float>(Engine::Screen::Height()) - center.y};
    }
    /// A tap on the item: down and up between the same two frames, as a quick finger gives them.
    void Tap(const std::string& label)
    {
        const glm::vec2 at = Where(label);
        world.PointerDown(at.x, at.y);
        world.PointerUp(at.x, at.y);
        // A press and release that arrive together can take more than one frame to work through as
        // a click.
        world.Step(3);
    }

    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<TestContainer> container = std::make_shared<TestContainer>();
    PanelOverlay* overlay = nullptr;
};

TEST_F(PanelOverlayTest, F1OpensAndClosesThePanel)
{
    world.Step();
    EXPECT_FALSE(Panel::IsOpen());
    world.KeyDown(Engine::KeyCode::F1);
    world.Step();
    EXPECT_TRUE(Panel::IsOpen());
    // The previous step opened the panel; one more draws it, so that there is a window rectangle
    // to ask for.
    world.Step();
    EXPECT_TRUE(overlay->View().WindowRect().has_value());
    // The key has to go up first, so that the next KeyDown is a new press and not the same one
    // still held.
    world.KeyUp(Engine::KeyCode::F1);
    world.Step();
    world.KeyDown(Engine::KeyCode::F1);
    world.Step();
    EXPECT_FALSE(Panel::IsOpen());
}

TEST_F(PanelOverlayTest, HoldingTheTopLeftCornerOpensThePanelEvenWithTheGameFrozen)
{
    // At time scale zero the scaled clock stands still, so a hold measured with it would never
    // reach its second.
    Engine::Time::SetTimeScale(0.0f);
    world.Step();
    world.PointerDown(10.0f, static_cast<float>(Engine::Screen::Height()) - 10.0f);
    // The hold takes one second: 0.9 is short of it and 1.1 in total is past it, which leaves room
    // for frame rounding on both sides.
    world.StepSeconds(0.9f);
    EXPECT_FALSE(Panel::IsOpen());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(Panel::IsOpen());
}

TEST_F(PanelOverlayTest, TappingAnActionRunsIt)
{
    Open();
    Tap("Go");
    EXPECT_EQ(container->actions, 1);
}

TEST_F(PanelOverlayTest, PickingAMemberFromADropDownWritesTheProperty)
{
    Open();
    Tap("Mode");
    EXPECT_TRUE(overlay->View().ListOpen());
    // A list member is labelled with the option's name, a slash and its own name, and it can be
    // found only while the list is open.
    Tap("Mode/Slow");
    EXPECT_EQ(container->mode, Speed::Slow);
    // The panel draws many frames during the taps, but the pick must reach the setter once.
    EXPECT_EQ(container->writes, 1);
    EXPECT_FALSE(overlay->View().ListOpen());
    EXPECT_EQ(Panel::Options().Find("Mode")->shownValue, 0);
}

TEST_F(PanelOverlayTest, TheCloseButtonHidesThePanel)
{
    Open();
    Tap("Close");
    EXPECT_FALSE(Panel::IsOpen());
}

TEST_F(PanelOverlayTest, TheReportButtonLogsTheSystemPageWithoutPrivateEntries)
{
    Panel::SystemInfo().Add(InfoEntry::Create("AppsFlyer", [] { return std::string("6.1"); }), "Analytics");
    // The last argument marks the entry as private, which keeps the whole row out of the report,
    // title included.
    Panel::SystemInfo().Add(InfoEntry::Create("Token", [] { return std::string("secret"); }, true), "Analytics");
    Open();
    Tap("System");
    // Emptied just before the tap, so the comparison sees the lines of the report alone.
    world.Log().Clear();
    Tap("Log Report");
    EXPECT_EQ(world.Log().Texts(), (std::vector<std::string>{"System info: Analytics / AppsFlyer: 6.1"}));
}

TEST_F(PanelOverlayTest, SystemValuesAreReadWhenTheTabComesIntoViewNotEveryFrame)
{
    int reads = 0;
    Panel::SystemInfo().Add(InfoEntry::Create("AppsFlyer", [&] {
                                ++reads;
                                return std::to_string(reads);
                            }),
                            "Analytics");
    Open();
    Tap("System");
    world.Step(30);
    // The tab has been drawn in more than 30 frames by now; reading in each of them would show in
    // the count.
    EXPECT_EQ(reads, 1) << "read once while the tab stays in view";
    Tap("Refresh");
    EXPECT_EQ(reads, 2);
    Tap("Options");
    Tap("System");
    EXPECT_EQ(reads, 3);
    Panel::Hide();
    world.Step(2);
    Panel::Show();
    world.Step(2);
    // Hiding keeps the selected tab, so showing the panel brings the system tab into view again
    // and costs one more read.
    EXPECT_EQ(reads, 4) << "reopened on the system tab";
}

TEST_F(PanelOverlayTest, PressesOnTheOpenPanelCanBeKeptFromTheGame)
{
    world.Step();
    const PointerInput anywhere{PointerInput::Kind::Down, 0, {500.0f, 500.0f}};
    EXPECT_FALSE(Panel::CapturePointer(anywhere)) << "closed";
    Open();
    const glm::vec2 go = Where("Go");
    // With y upward, 20 is close to the bottom edge, outside the window, so the press is left to
    // the game even though the panel is open.
    EXPECT_FALSE(Panel::CapturePointer({PointerInput::Kind::Down, 0, {500.0f, 20.0f}})) << "below the panel";
    // Ends the press of pointer 0, so that the one on the button below counts as a new press.
    EXPECT_FALSE(Panel::CapturePointer({PointerInput::Kind::Up, 0, {500.0f, 20.0f}}));
    // The window's listener hands these to the panel instead of Engine::Input: the game sees nothing,
    // the panel still gets its tap.
    EXPECT_TRUE(Panel::CapturePointer({PointerInput::Kind::Down, 0, go}));
    EXPECT_TRUE(Panel::CapturePointer({PointerInput::Kind::Up, 0, go}));
    world.Step(3);
    EXPECT_EQ(container->actions, 1);
    EXPECT_FALSE(Engine::Input::GetMouseButton(0));
    // The panel holds a pointer from its press to its release. After that, a move is left to the
    // game even though it lies over the button.
    EXPECT_FALSE(Panel::CapturePointer({PointerInput::Kind::Move, 0, go})) << "the press is over";
}

TEST_F(PanelOverlayTest, AnOverlayLeavesNoImGuiContextBehind)
{
    Open();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "current only while the overlay works";
    // The second round creates a context after an earlier one has been destroyed, not just next to
    // the fixture's own.
    for (int round = 0; round < 2; ++round) {
        {
            // This overlay is not added to the world: the test draws it by hand and it is
            // destroyed at the end of the block.
            PanelOverlay other;
            other.OnRender(world.GetWorld());
            EXPECT_TRUE(other.View().WindowRect().has_value());
        }
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "a destroyed context must not stay current";
    }
    // The fixture's overlay must still find its own context after the others have come and gone.
    Tap("Go");
    EXPECT_EQ(container->actions, 1);
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
