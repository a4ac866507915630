// Offscreen pixel tests of the canvases' images and texts drawn over the scene.

#include <gtest/gtest.h>

#include "engine/render/CanvasDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace Engine::Testing {
namespace {

// Checks at single pixels how UI images and text laid out in canvas units end up on the frame. The
// fixture's SetUp builds one canvas, the helpers hang elements under it, and a rendering test adds
// a camera, calls Frame() and samples the result. Canvas units divide by six to give pixels, and
// sample points are written as offsets from the screen centre (90, 160). Blue is what the tests
// expect wherever nothing was drawn. The last test renders nothing and looks at the collected draw
// list instead.
const Color Red(1, 0, 0, 1), Green(0, 1, 0, 1), Blue(0, 0, 1, 1);

/// A 1080 x 1920 canvas on the 180 x 320 surface: one screen pixel is six canvas units.
class CanvasPixels : public OffscreenRenderTest {
protected:
    void SetUp() override
    {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the world.
        if (IsSkipped()) return;
        UI::RegisterUiTypes();
        m_canvas = GetWorld().CreateGameObject("Canvas");
        m_canvas->AddComponent<UI::Canvas>();
    }

    /// A centred element `size` canvas units large at `position` from the centre.
    GameObject* Element(const std::string& name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr)
    {
        // Without a parent the element goes straight under the canvas, so elements made one after
        // another are siblings in order of creation.
        GameObject* o = GetWorld().CreateGameObject(name, parent ? parent : m_canvas);
        auto* rect = o->AddComponent<UI::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return o;
    }

    UI::Image* AddImage(const std::string& name, glm::vec2 position, glm::vec2 size, const Color& color)
    {
        auto* image = Element(name, position, size)->AddComponent<UI::Image>();
        image->SetColor(color);
        return image;
    }

    GameObject* m_canvas = nullptr;
};

TEST_F(CanvasPixels, ImagesScaleWithTheCanvasAndLaterSiblingsDrawOnTop)
{
    AddCamera();
    AddImage("Back", {0, 0}, {600, 600}, Red);
    // The red square covers x 40 to 140. The green one is 50 pixels wide and centred 25 pixels to
    // the right, so it covers 90 to 140 and leaves red visible at x 50.
    AddImage("Front", {150, 0}, {300, 300}, Green);
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90 - 40, 160), Red)) << "the back image, 100 pixels wide";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90 + 25, 160), Green)) << "the later sibling over it";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90 - 55, 160), Blue)) << "outside: 50 pixels from the centre";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 160 + 55), Blue));
}

TEST_F(CanvasPixels, RotatedInactiveAndDisabledElementsDrawAsTheyShould)
{
    AddCamera();
    UI::Image* bar = AddImage("Bar", {0, 0}, {600, 60}, Red);
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn: now tall and thin
    // 600 units are 100 pixels, so this square would be centred at y 60 and the disabled one at y
    // 260, both clear of the bar.
    UI::Image* hidden = AddImage("Hidden", {0, -600}, {300, 300}, Green);
    hidden->GetGameObject().SetActive(false);
    UI::Image* disabled = AddImage("Disabled", {0, 600}, {300, 300}, Green);
    disabled->SetEnabled(false);
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 160 + 40), Red)) << "the bar stands upright";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90 + 20, 160), Blue)) << "and is thin";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 160 - 100), Blue)) << "inactive element not drawn";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 160 + 100), Blue)) << "disabled image not drawn";
}

TEST_F(CanvasPixels, TextDrawsAtItsFontSizeTimesTheScaleInItsRectangle)
{
    AddCamera();
    GameObject* label = Element("Label", {0, 0}, {1080, 300});
    auto* text = label->AddComponent<UI::Text>();
    text->SetText("LEVEL 7");
    text->SetFontSize(120);  // 20 pixels
    text->SetColor(Color(1, 1, 1, 1));
    text->SetAlignment(UI::TextAnchor::MiddleCenter);
    const FrameImage frame = Frame();
    // The bounds start inside out, so the first bright pixel sets all four, and maxX stays -1 if
    // there is none.
    int minX = Width, maxX = -1, minY = Height, maxY = -1;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Red alone tells the white text from the blue background, whose red is 0.
            if (frame.ScreenPixel(x, y).r < 0.5f) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_NEAR((minX + maxX) / 2.0f, 90.0f, 3.0f) << "centred";
    EXPECT_NEAR((minY + maxY) / 2.0f, 160.0f, 4.0f);
    EXPECT_NEAR(maxY - minY, 15.0f, 3.0f) << "capitals about 0.73 of 20 pixels tall";
}

TEST_F(CanvasPixels, ElementsUnderAnInactiveCanvasAreNotCollected)
{
    AddImage("Image", {0, 0}, {300, 300}, Red);
    ScreenDrawList list;
    CanvasDrawer::Collect(GetWorld(), list);
    EXPECT_EQ(list.Items().size(), 1u);
    m_canvas->SetActive(false);
    // Emptied first, so that the check below speaks for the second collection alone.
    list.Clear();
    CanvasDrawer::Collect(GetWorld(), list);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace Engine::Testing
