/*
 * Drives buttons through simulated pointer input and checks which methods and listeners run, and
 * what is logged when a call can't be made. The scene tests load a prepared scene with a
 * ClickTarget in it; the buttons reach its methods by name through Reflect, and its counters
 * record the outcome. Input is sent first and then handled by a Step, so expectations come after
 * the Step. The last test builds its own canvas, because it has to destroy the target of a call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI::Testing {
namespace {

using ::testing::ElementsAre;

/// Stands in for the game's flow object: counts the calls that buttons make by name.
class ClickTarget : public Component {
public:
    int started = 0, nextLevels = 0, restarts = 0;
    void StartGame() { ++started; }
    void NextLevel() { ++nextLevels; }
    void Restart() { ++restarts; }

    // A call finds its method by the string given here, not by the C++ name, so a method left out
    // of this list can't be called from a button.
    static void Reflect(TypeBuilder<ClickTarget>& t)
    {
        t.Method("StartGame", &ClickTarget::StartGame).Method("NextLevel", &ClickTarget::NextLevel).Method("Restart", &ClickTarget::Restart);
    }
};

// The expected messages carry the button's full path in the hierarchy, the target object and the
// method name that wasn't found, and they must match exactly.
const char* const BrokenCallError = "Button \"Canvas/StartPanel/BrokenButton\": object \"FlowStub\" has no method \"StartGam\"";
const char* const HiddenCallError = "Button \"Canvas/StartPanel/HiddenPanel/HiddenButton\": object \"FlowStub\" has no method \"Quit\"";

class ButtonSceneTest : public UiTest {
protected:
    ClickTarget* flow = nullptr;

    void SetUp() override
    {
        // The type is registered before the scene is loaded, so that the loader can create the
        // component by its name.
        RegisterType<ClickTarget>("ClickTarget");
        Application::SetContentPath(ORVIK_SOURCE_DIR "/tests/engine/ui/content");
        // On failure the log is printed too, as it may tell why the scene didn't load.
        ASSERT_TRUE(h.LoadScene("UiButtons")) << ::testing::PrintToString(h.Log().Texts());
        flow = h.GetWorld().FindObjectOfType<ClickTarget>();
        ASSERT_NE(flow, nullptr);
    }
};

TEST_F(ButtonSceneTest, SceneFileAuthorsPanelsTextsAndImages)
{
    auto* label = h.GetWorld().Find("StartLabel")->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "PLAY");
    EXPECT_EQ(label->FontSize(), 60);
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(label->Color(), Engine::Color::White());
    auto* panel = h.GetWorld().Find("StartPanel")->GetComponent<Image>();
    EXPECT_EQ(panel->Color(), Engine::Color(0, 0, 0, 0.5f));
    EXPECT_EQ(panel->Texture(), "ui/panel");
    EXPECT_TRUE(panel->RaycastTarget());

    const Rect button = h.GetWorld().Find("StartButton")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(button, (Rect{{340, 200}, {400, 150}}));
}

TEST_F(ButtonSceneTest, ClickOnTheLabelCallsTheNamedMethod)
{
    // The pointer hits the text, not the button itself; the click must still reach the button.
    h.ClickOn("StartLabel");
    h.Step();
    EXPECT_EQ(flow->started, 1);
    EXPECT_EQ(flow->restarts, 0);
}

TEST_F(ButtonSceneTest, ReferenceToTheObjectFindsTheComponentWithTheMethod)
{
    h.ClickOn("RestartButton");
    h.Step();
    EXPECT_EQ(flow->restarts, 1);
}

TEST_F(ButtonSceneTest, UnknownMethodIsReportedAtLoadAndAtClickAndTheOtherCallsRun)
{
    // Reported at load, also for the button of a panel that is hidden then.
    EXPECT_THAT(h.Log().Texts(), ::testing::UnorderedElementsAre(BrokenCallError, HiddenCallError));
    h.ClickOn("BrokenButton");
    h.Step();
    // One report came from loading and one from this click.
    EXPECT_EQ(h.Log().Count(BrokenCallError), 2);
    // The same button has a further call, and the unknown method before or after it must not keep
    // that one from running.
    EXPECT_EQ(flow->nextLevels, 1);

    // Showing the hidden panel reports nothing new; its click does.
    h.GetWorld().Find("StartPanel")->GetTransform().Find("HiddenPanel")->GetGameObject().SetActive(true);
    // Still the single report from loading, so activating the panel doesn't check the calls a
    // second time.
    EXPECT_EQ(h.Log().Count(HiddenCallError), 1);
    h.ClickOn("HiddenButton");
    h.Step();
    EXPECT_EQ(h.Log().Count(HiddenCallError), 2);
}

TEST_F(ButtonSceneTest, PressReleasedElsewhereIsNoClick)
{
    const glm::vec2 start = h.PressOn("StartButton");
    h.Step();
    // The release lies 600 units away from the press, off the button, which must cancel the click
    // and also end the pressed state.
    h.PointerUp(start.x, start.y + 600);
    h.Step();
    EXPECT_EQ(flow->started, 0);
    EXPECT_FALSE(h.GetWorld().Find("StartButton")->GetComponent<Button>()->IsPressed());
}

TEST_F(ButtonSceneTest, HiddenPanelOrNonInteractableButtonDoesNothing)
{
    // The position is taken while the panel is still shown, since the second half sends raw
    // pointer events to that spot after hiding it.
    const glm::vec2 start = h.ScreenCenterOf("StartButton");
    auto* button = h.GetWorld().Find("StartButton")->GetComponent<Button>();
    button->SetInteractable(false);
    h.ClickOn("StartButton");
    h.Step();
    EXPECT_EQ(flow->started, 0);

    // Made interactable again so that the hidden panel is the only thing left to stop the click.
    button->SetInteractable(true);
    h.GetWorld().Find("StartPanel")->SetActive(false);
    h.PointerDown(start.x, start.y);
    h.PointerUp(start.x, start.y);
    h.Step();
    EXPECT_EQ(flow->started, 0);
}

TEST_F(ButtonSceneTest, CopiedPanelKeepsItsCallsToObjectsOutsideTheCopy)
{
    GameObject* panel = h.GetWorld().Find("StartPanel");
    GameObject* copy = h.GetWorld().Instantiate(*panel, panel->Parent());
    panel->SetActive(false);
    // With the original panel hidden, the name lookup must give the button of the copy; otherwise
    // the click below would test the wrong one.
    ASSERT_EQ(h.GetWorld().Find("StartButton")->Parent(), copy);
    h.ClickOn("StartButton");
    h.Step();
    // The target lies outside the copied panel, so the copy's call must still point at the scene's
    // own object.
    EXPECT_EQ(flow->started, 1);
}

TEST_F(UiTest, CallWhoseTargetIsGoneIsReportedAndListenersStillRun)
{
    GameObject* canvas = MakeCanvas();
    GameObject* target = h.Create("Target");
    auto* flow = target->AddComponent<ClickTarget>();
    auto* button = MakeElement("Play", canvas, {0, 0}, {200, 100})->AddComponent<Button>();
    button->AddPersistentCall(flow, "StartGame");
    int heard = 0;
    // The listener has no target object, so it can go on counting after the call's target is
    // destroyed.
    const int id = button->AddListener([&] { ++heard; });

    h.ClickOn("Play");
    h.Step();
    EXPECT_EQ(flow->started, 1);
    EXPECT_EQ(heard, 1);

    // From here on flow dangles and must not be read; only heard is checked.
    h.GetWorld().DestroyImmediate(target);
    h.ClickOn("Play");
    h.Step();
    // The whole log is compared, so the first click, made while the target existed, must not have
    // logged anything.
    EXPECT_THAT(h.Log().Texts(), ElementsAre("Button \"Canvas/Play\": the target of the call \"StartGame\" is missing"));
    EXPECT_EQ(heard, 2);

    button->RemoveListener(id);
    // Press runs the button's actions without any pointer input, so no Step is needed; heard stays
    // at 2 because the listener is gone.
    button->Press();
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace Engine::UI::Testing
