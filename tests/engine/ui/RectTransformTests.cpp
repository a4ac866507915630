#include <string>

#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI::Testing {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Rect& actual, glm::vec2 min, glm::vec2 size)
{
    ExpectNear(actual.min, min, "min");
    ExpectNear(actual.size, size, "size");
}

// ---- layout in the canvas -----------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 rectMin, rectSize;  // on the 1080 x 1920 screen, in pixels = canvas units
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ElementRectFollowsAnchorsPivotAndSize)
{
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* o = h.Create("Element", canvas);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchorMin(c.anchorMin);
    rect->SetAnchorMax(c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);

    ExpectRect(rect->ScreenRect(), c.rectMin, c.rectSize);
    // The Transform carries the pivot's place: world positions are canvas units from the lower-left.
    ExpectNear(glm::vec2(o->GetTransform().Position()), c.rectMin + c.pivot * c.rectSize, "pivot");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        // name, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, expected rect min, size
        LayoutCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {490, 910}, {100, 100}},
        LayoutCase{"OffsetFromCentre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-40, 25}, {100, 50}, {450, 960}, {100, 50}},
        LayoutCase{"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30}, {200, 100}},
        LayoutCase{"UpperRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860}, {100, 50}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        LayoutCase{"StretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20}, {1040, 1880}},
        LayoutCase{"BottomBar", {0, 0}, {1, 0}, {.5f, 0}, {0, 50}, {0, 200}, {0, 50}, {1080, 200}},
        LayoutCase{"PivotAtTopOfBottomAnchor", {.5f, 0}, {.5f, 0}, {.5f, 1}, {0, 300}, {400, 150}, {340, 150}, {400, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedElementsLayOutInTheirParentsRect)
{
    GameObject* canvas = MakeCanvas();
    GameObject* panel = h.Create("Panel", canvas);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 0.5f});
    panelRect->SetSizeDelta({-80, -80});  // lower half of the screen, 40 in from each edge
    GameObject* corner = h.Create("Corner", panel);
    auto* cornerRect = corner->AddComponent<RectTransform>();
    cornerRect->SetAnchorMin({0, 1});
    cornerRect->SetAnchorMax({0, 1});
    cornerRect->SetPivot({0, 1});
    cornerRect->SetSizeDelta({120, 60});
    cornerRect->SetAnchoredPosition({10, -10});

    ExpectRect(panelRect->ScreenRect(), {40, 40}, {1000, 880});
    ExpectRect(cornerRect->ScreenRect(), {50, 850}, {120, 60});

    // Resizing the parent moves the child with its anchor.
    panelRect->SetSizeDelta({-80, 0});
    ExpectRect(cornerRect->ScreenRect(), {50, 890}, {120, 60});
    ExpectNear(cornerRect->AnchoredPosition(), {10, -10}, "anchored position kept");
}

struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    float scale;
    glm::vec2 buttonMin, buttonSize;  // a 200 x 100 button 20, 30 from the lower-left corner, in pixels
    float topEdge;                     // screen y of the top of a bar anchored 100 below the top
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaleTest, CanvasScalesWithTheScreen)
{
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(c.match);
    auto* button = h.Create("Button", canvas)->AddComponent<RectTransform>();
    button->SetAnchorMin({0, 0});
    button->SetAnchorMax({0, 0});
    button->SetPivot({0, 0});
    button->SetSizeDelta({200, 100});
    button->SetAnchoredPosition({20, 30});
    auto* bar = h.Create("Bar", canvas)->AddComponent<RectTransform>();
    bar->SetAnchorMin({0.5f, 1});
    bar->SetAnchorMax({0.5f, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, -100});

    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-4f);
    ExpectRect(button->ScreenRect(), c.buttonMin, c.buttonSize);
    EXPECT_NEAR(bar->ScreenRect().Max().y, c.topEdge, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTest,
    ::testing::Values(
        // name, screen, match, scale factor, button rect in pixels, top edge of the bar in pixels
        ScreenCase{"Reference", 1080, 1920, 0, 1, {20, 30}, {200, 100}, 1820},
        ScreenCase{"HalfSize", 540, 960, 0, 0.5f, {10, 15}, {100, 50}, 910},
        ScreenCase{"Larger", 1440, 2560, 0, 4.0f / 3.0f, {26.6667f, 40}, {266.6667f, 133.3333f}, 2426.6667f},
        ScreenCase{"TallerMatchWidth", 1080, 2340, 0, 1, {20, 30}, {200, 100}, 2240},
        ScreenCase{"TallerMatchHeight", 1080, 2340, 1, 1.21875f, {24.375f, 36.5625f}, {243.75f, 121.875f}, 2218.125f},
        ScreenCase{"LandscapeBlend", 2160, 1920, 0.5f, 1.4142136f, {28.2843f, 42.4264f}, {282.8427f, 141.4214f}, 1778.5786f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScreenResizeIsLaidOutAtTheNextFrame)
{
    GameObject* canvas = MakeCanvas();
    auto* rect = MakeElement("Box", canvas, {0, 0}, {100, 100})->GetComponent<RectTransform>();
    Screen::SetSize(1080, 2340);
    h.Step();
    ExpectNear(glm::vec2(canvas->GetTransform().Position()), {540, 1170}, "canvas centre");
    ExpectRect(rect->ScreenRect(), {490, 1120}, {100, 100});
}

// ---- direct moves and copies --------------------------------------------------------------------------

TEST_F(UiTest, DirectMovesOfTheTransformAreKept)
{
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeElement("Panel", canvas, {0, 0}, {400, 400});
    GameObject* arrow = MakeElement("Arrow", panel, {0, 0}, {50, 50});

    // As a tween does: move the world position, frame after frame.
    arrow->GetTransform().SetPosition({600, 1000, 0});
    h.Step();
    ExpectNear(glm::vec2(arrow->GetTransform().Position()), {600, 1000}, "kept");
    ExpectNear(arrow->GetComponent<RectTransform>()->AnchoredPosition(), {60, 40}, "anchored follows");

    // The parent's layout changes: the arrow keeps its new offset from its anchor.
    panel->GetComponent<RectTransform>()->SetAnchoredPosition({-100, 0});
    ExpectNear(glm::vec2(arrow->GetTransform().Position()), {500, 1000}, "moved with parent");
}

class CopyTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    GameObject* track = nullptr;

    void SetUp() override
    {
        Application::SetContentPath(ORVIK_SOURCE_DIR "/tests/engine/ui/content");
        canvas = MakeCanvas();
        track = MakeElement("Track", canvas, {0, -200}, {800, 600});
    }

    GameObject* Prefab()
    {
        std::string error;
        GameObject* prefab = SceneLoader::LoadPrefab("prefabs/UiMarker", error);
        EXPECT_NE(prefab, nullptr) << error;
        return prefab;
    }
};

TEST_F(CopyTest, PrefabCopiedUnderAParentTakesItsAnchoredPosition)
{
    GameObject* copy = h.GetWorld().Instantiate(*Prefab(), track);
    // Track centre (540, 760); the marker's anchored position is (50, 60).
    ExpectNear(glm::vec2(copy->GetTransform().Position()), {590, 820}, "marker");
    // Its child stretches over it.
    ExpectRect(copy->GetTransform().GetChild(0)->GetComponent<RectTransform>()->ScreenRect(), {550, 780}, {80, 80});
}

TEST_F(CopyTest, CopyPlacedAtAWorldPositionKeepsIt)
{
    // Copy at a point, then put it under the track keeping the world position, as the arrow track does.
    GameObject* copy = h.GetWorld().Instantiate(*Prefab(), glm::vec3(300, 700, 0), glm::quat(1, 0, 0, 0));
    copy->GetTransform().SetParent(&track->GetTransform(), true);
    copy->SetActive(false);
    h.Step();
    copy->SetActive(true);
    h.Step();
    ExpectNear(glm::vec2(copy->GetTransform().Position()), {300, 700}, "kept");
    ExpectNear(copy->GetComponent<RectTransform>()->AnchoredPosition(), {-240, -60}, "anchored from the track centre");
}

TEST_F(CopyTest, InactiveLiveTemplateCopiedAndReparentedBeforeActivationKeepsItsPlace)
{
    GameObject* templ = MakeElement("ArrowTemplate", track, {100, 100}, {60, 60});
    templ->SetActive(false);
    GameObject* copy = h.GetWorld().Instantiate(*templ, glm::vec3(200, 400, 0), glm::quat(1, 0, 0, 0));
    copy->GetTransform().SetParent(&track->GetTransform(), true);
    copy->SetActive(true);  // its first layout happens only now
    ExpectNear(glm::vec2(copy->GetTransform().Position()), {200, 400}, "kept on activation");
    h.Step();
    ExpectNear(glm::vec2(copy->GetTransform().Position()), {200, 400}, "kept after a frame");

    // A plain copy of the live element under the same parent lands where the original is.
    GameObject* twin = h.GetWorld().Instantiate(*templ, track);
    twin->SetActive(true);
    ExpectNear(glm::vec2(twin->GetTransform().Position()), {640, 860}, "twin");
}

}  // namespace
}  // namespace Engine::UI::Testing
