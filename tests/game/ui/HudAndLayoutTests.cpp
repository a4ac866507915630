/*
 * Checks how far along the level the ride's progress bar reports the vehicle to be, and that
 * visible texts and buttons stay on screen and clear of one another. The progress arithmetic is
 * first tested alone on plain vectors, then against a scene driven through SwipeStunt. The layout
 * test walks one world per window shape through its game states, and after each change
 * ExpectClearLayout collects rectangles with ShownElements and compares them pairwise with
 * Overlap. The states are entered in sequence in the same world, so each step has to leave behind
 * nothing that would disturb the next measurement.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RideHud.h"
#include "game/vehicles/Bike.h"
#include "tests/game/swipe/SwipeStunt.h"

// The ride's heads-up display and the screen layout at the window shapes players use.
namespace Game::Testing {
namespace {

TEST(RideHudTest, ProgressIsTheShareOfTheWayFromTheStartToTheFinish)
{
    struct Case {
        glm::vec3 start, end, position;
        float progress;
    };
    // Progress is measured along the line from start to end and held between 0 and 1. In the
    // second row 20 of 80 units gives 0.25 and the height of 3 adds nothing; in the fifth the
    // level is 20 long and the vehicle has covered 5, again 0.25. The last row has no length to
    // divide by and must give 0, not NaN.
    const Case cases[] = {
        // start        end             position          progress
        {{0, 0, 0}, {0, 0, 80}, {0, 0, 0}, 0.0f},        // at the start
        {{0, 0, 0}, {0, 0, 80}, {0, 3, 20}, 0.25f},      // height off the line does not count
        {{0, 0, 0}, {0, 0, 80}, {0, 0, 100}, 1.0f},      // past the finish
        {{0, 0, 0}, {0, 0, 80}, {0, 0, -5}, 0.0f},       // behind the start
        {{10, 0, 0}, {-10, 0, 0}, {5, 0, 0}, 0.25f},     // a level laid out along -x
        {{1, 1, 1}, {1, 1, 1}, {4, 4, 4}, 0.0f},         // start and finish coincide
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(RideHud::ProgressAlong(c.start, c.end, c.position), c.progress);
}

TEST(RideHudTest, TheBarFollowsTheVehicleFromItsStartTowardTheFourthPhaseMarker)
{
    SwipeStunt stunt;
    GameWorld& game = stunt.game;
    ASSERT_TRUE(stunt.Load(false));
    EXPECT_FALSE(game.IsShown("Hud")) << "not on the start panel";
    // Copied before the ride moves the bike, since the expected progress below is measured from
    // this point.
    const glm::vec3 start = game.Get<Bike>("Bike").GetTransform().Position();
    // Read before the ride: a marker the vehicle has passed is switched off.
    ASSERT_NE(game.GetWorld().FindWithTag("FourthPhase"), nullptr);
    ASSERT_NE(game.GetWorld().FindWithTag("SecondPhase"), nullptr);
    const glm::vec3 finish = game.GetWorld().FindWithTag("FourthPhase")->GetTransform().Position();
    const glm::vec3 marker = game.GetWorld().FindWithTag("SecondPhase")->GetTransform().Position();
    ASSERT_TRUE(stunt.RideToStunt());
    EXPECT_TRUE(game.IsShown("Hud"));
    EXPECT_EQ(game.Get<Engine::UI::Text>("HudLevelText").GetText(), "Level 3");
    const RideHud& hud = *game.GetWorld().FindObjectOfType<RideHud>();
    // The ride reached the second-phase marker, about this far along.
    EXPECT_NEAR(hud.Progress(), RideHud::ProgressAlong(start, finish, marker), 0.1f);
    // The tolerance of 0.1 above could also accept a bar that never moved if the marker lies near
    // the start, so this asks for real movement.
    EXPECT_GT(hud.Progress(), 0.05f);
    // The bar is drawn by moving the fill's right anchor, so the anchor's x has to equal the
    // progress itself.
    EXPECT_FLOAT_EQ(game.Get<Engine::UI::RectTransform>("HudProgressFill").AnchorMax().x, hud.Progress());
    const float before = hud.Progress();
    ASSERT_TRUE(stunt.SwipeRightWhenCurrent(0));
    EXPECT_GT(hud.Progress(), before);
    EXPECT_TRUE(game.Errors().empty());
    EXPECT_TRUE(game.Log().Lines().empty() || game.Log().Lines().front().level != Engine::LogLevel::Warning);

    // Called directly to end the ride without playing the level out; the step after it gives the
    // HUD a frame to react.
    GameManager::Instance()->TurnOffPanels();
    game.Step();
    EXPECT_FALSE(game.IsShown("Hud")) << "gone once the ride is over";
    EXPECT_FALSE(game.IsShown("PauseButton"));
}

/// Every shown text and button (a button's own label counts as the button) of the world, by name, with
/// its rectangle in screen pixels.
struct Element {
    std::string name;
    Engine::UI::Rect rect;
};

bool InsideAButton(const Engine::GameObject& object)
{
    // The walk begins at the parent, so a button does not count as inside itself and stays in the
    // list, while its label is left out. Otherwise the label would be reported as overlapping its
    // own button.
    for (const Engine::GameObject* up = object.Parent(); up; up = up->Parent())
        if (up->GetComponent<Engine::UI::Button>()) return true;
    return false;
}

std::vector<Element> ShownElements(GameWorld& game)
{
    // Callers switch panels and measure without stepping a frame, so the layout is brought up to
    // date here before rectangles are read.
    Engine::UI::Canvas::ForceUpdateCanvases(game.GetWorld());
    std::vector<Element> elements;
    for (Engine::GameObject* object : game.GetWorld().Objects()) {
        if (!object->ActiveInHierarchy() || InsideAButton(*object)) continue;
        const auto* rect = object->GetComponent<Engine::UI::RectTransform>();
        const auto* text = object->GetComponent<Engine::UI::Text>();
        // A text with an empty string draws nothing, so its rectangle may lie over other elements
        // without harm.
        const bool shownText = text && text->IsActiveAndEnabled() && !text->GetText().empty();
        if (rect && (shownText || object->GetComponent<Engine::UI::Button>())) elements.push_back({object->Name(), rect->ScreenRect()});
    }
    return elements;
}

bool Overlap(const Engine::UI::Rect& a, const Engine::UI::Rect& b)
{
    // Forgives rounding where neighbours touch. If a ends at x = 100, a b starting at 99.6 is not
    // an overlap, because 99.6 is not below 99.5, but a b starting at 99 is, provided they also
    // meet in y.
    const float slack = 0.5f;
    return a.min.x < b.Max().x - slack && b.min.x < a.Max().x - slack && a.min.y < b.Max().y - slack && b.min.y < a.Max().y - slack;
}

void ExpectClearLayout(GameWorld& game, const std::string& state)
{
    SCOPED_TRACE(state);
    const glm::vec2 screen(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    const std::vector<Element> elements = ShownElements(game);
    // With no elements the loop below would check nothing and pass, so an empty screen has to fail
    // here.
    EXPECT_FALSE(elements.empty());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        EXPECT_GE(a.rect.min.x, -0.5f) << a.name;
        EXPECT_GE(a.rect.min.y, -0.5f) << a.name;
        EXPECT_LE(a.rect.Max().x, screen.x + 0.5f) << a.name;
        EXPECT_LE(a.rect.Max().y, screen.y + 0.5f) << a.name;
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(Overlap(a.rect, elements[j].rect)) << a.name << " overlaps " << elements[j].name;
    }
}

TEST(WindowShapeTest, EveryPanelAndTheStuntFitWithoutOverlapsInPortraitLandscapeAndSquareWindows)
{
    const float portrait = 1080.0f / 1920.0f;
    struct Shape {
        glm::ivec2 window;
        glm::ivec4 viewport;  ///< where the picture goes: x, y, width, height
    };
    // At 1280 x 720 the full height allows a width of 720 * 0.5625 = 405, and half of the
    // remaining 875 is 437 after dropping the fraction. The square gives 1024 * 0.5625 = 576 with
    // bars of 224. The last window is narrower than the reference shape and is still filled
    // completely.
    const Shape shapes[] = {
        // window         viewport
        {{540, 960}, {0, 0, 540, 960}},      // the phone's own shape: no bars
        {{1280, 720}, {437, 0, 405, 720}},   // landscape: the portrait picture between bars
        {{1024, 1024}, {224, 0, 576, 1024}}, // square
        {{500, 1100}, {0, 0, 500, 1100}},    // taller than the reference: the canvas matches the width
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.window.x) + " x " + std::to_string(shape.window.y));
        const glm::ivec4 viewport = Engine::Window::FitViewport(shape.window, portrait);
        ASSERT_EQ(viewport, shape.viewport);
        SwipeStunt stunt;
        GameWorld& game = stunt.game;
        // The screen takes the size of the picture, not of the window, so the bars are no part of
        // the layout and coordinates start at 0. It is set before the load so that the scene
        // starts at this size.
        Engine::Screen::SetSize(viewport.z, viewport.w);
        ASSERT_TRUE(stunt.Load(false));
        ExpectClearLayout(game, "start panel");
        ASSERT_TRUE(stunt.RideToStunt());
        ASSERT_TRUE(stunt.StepUntilCurrent(0));
        ExpectClearLayout(game, "stunt");
        Engine::UI::Canvas::ForceUpdateCanvases(game.GetWorld());
        // The circle is checked by name, because ShownElements gathers just texts and buttons.
        const Engine::UI::Rect circle = game.Get<Engine::UI::RectTransform>("Circle").ScreenRect();
        EXPECT_GE(circle.min.x, 0.0f);
        EXPECT_GE(circle.min.y, 0.0f);
        EXPECT_LE(circle.Max().x, static_cast<float>(viewport.z));
        EXPECT_LE(circle.Max().y, static_cast<float>(viewport.w));
        Engine::GameObject& cue = game.Get<Engine::UI::RectTransform>("SlowSwipeCue").GetGameObject();
        // Switched on by hand instead of through a slow drag, and off again below so that it is
        // not measured with the pause menu.
        cue.SetActive(true);
        ExpectClearLayout(game, "slow-swipe cue");
        EXPECT_FALSE(Overlap(cue.GetComponent<Engine::UI::RectTransform>()->ScreenRect(), circle)) << "the cue hides the circle";
        cue.SetActive(false);
        PauseMenu::Instance()->Pause();
        ExpectClearLayout(game, "pause menu");
        PauseMenu::Instance()->Resume();
        GameManager::Instance()->TurnOffPanels();
        GameManager::Instance()->GameOverOnLevel();
        ExpectClearLayout(game, "game over");
        GameManager::Instance()->CompleteLevel();
        // Both end states are entered in the same world, so the game-over panel is put away by
        // hand before the level-complete layout is measured.
        game.Get<Engine::UI::RectTransform>("GameOverPanel").GetGameObject().SetActive(false);
        ExpectClearLayout(game, "level complete");
    }
}

}  // namespace
}  // namespace Game::Testing
