// The pause menu and a landscape window drawn offscreen over the game's main scene.
// ORVIK_UI_SCREENSHOT_DIR=docs writes the pictures of the docs.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/FrameImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/swipe/SwipeStunt.h"

namespace Game::Testing {
namespace {

float Brightness(const Engine::Color& c) { return c.r + c.g + c.b; }

void Shoot(const Engine::Renderer& renderer, const std::string& name)
{
    const char* folder = std::getenv("ORVIK_UI_SCREENSHOT_DIR");
    if (!folder) return;
    std::string error;
    EXPECT_TRUE(renderer.CaptureFrame().WritePng(std::string(folder) + "/" + name, error)) << error;
}

/// An offscreen window of the given shape with the game scene ridden to its first arrow at the circle.
class UiScreenTest : public ::testing::Test {
protected:
    bool Open(int width, int height, float maxAspect)
    {
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = width;
        settings.height = height;
        settings.maxAspect = maxAspect;
        std::string error;
        if (!m_window.Open(settings, error)) {
            m_skipReason = error;
            return false;
        }
        m_stunt = std::make_unique<SwipeStunt>();
        m_window.SyncScreen();
        m_renderer = &m_stunt->game.GetWorld().AddSystem(std::make_unique<Engine::Renderer>(m_window));
        return true;
    }
    void RideToFirstArrow()
    {
        ASSERT_TRUE(m_stunt->Load(false));
        ASSERT_TRUE(m_stunt->RideToStunt());
        ASSERT_TRUE(m_stunt->StepUntilCurrent(0));
    }
    /// The centre of a screen element in framebuffer pixels from the bottom left.
    glm::ivec2 CentreOf(const std::string& name)
    {
        Engine::UI::Canvas::ForceUpdateCanvases(m_stunt->game.GetWorld());
        const glm::vec2 c = m_stunt->game.Get<Engine::UI::RectTransform>(name).ScreenCenter();
        const glm::ivec4 viewport = m_window.Viewport();
        return {viewport.x + static_cast<int>(c.x), viewport.y + static_cast<int>(c.y)};
    }

    void TearDown() override
    {
        m_stunt.reset();
        m_window.Close();
    }

    Engine::Window m_window;
    std::unique_ptr<SwipeStunt> m_stunt;
    Engine::Renderer* m_renderer = nullptr;
    std::string m_skipReason;
};

TEST_F(UiScreenTest, ThePauseMenuDimsTheFrozenRideAndShowsItsButtons)
{
    if (!Open(540, 960, 1080.0f / 1920.0f)) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << m_skipReason;
    RideToFirstArrow();
    const Engine::FrameImage riding = m_renderer->CaptureFrame();
    const glm::ivec2 pause = CentreOf("PauseButton");
    EXPECT_GT(Brightness(riding.ScreenPixel(pause.x, pause.y)), 0.3f) << "the pause button is drawn";

    m_stunt->game.ClickOn("PauseButton");
    m_stunt->game.Step(2);
    const Engine::FrameImage paused = m_renderer->CaptureFrame();
    Shoot(*m_renderer, "pause-menu-540x960.png");
    // The veil darkens the ride around the buttons; every button is drawn over it in its own colour.
    const glm::ivec2 corner{20, 20};
    EXPECT_LT(Brightness(paused.ScreenPixel(corner.x, corner.y)), 0.8f * Brightness(riding.ScreenPixel(corner.x, corner.y)));
    for (const char* button : {"ResumeButton", "RestartLevelButton", "SoundButton", "MusicButton", "SensitivityButton", "QuitButton"}) {
        SCOPED_TRACE(button);
        const Engine::Color colour = m_stunt->game.Get<Engine::UI::Image>(button).Color();
        const glm::ivec2 at = CentreOf(button);
        const Engine::Color drawn = paused.ScreenPixel(at.x - 160, at.y);  // inside the button, left of its label (the button tints it a little)
        EXPECT_NEAR(drawn.r, colour.r, 0.06f);
        EXPECT_NEAR(drawn.g, colour.g, 0.06f);
        EXPECT_NEAR(drawn.b, colour.b, 0.06f);
    }
}

TEST_F(UiScreenTest, ALandscapeWindowShowsThePortraitGameCentredBetweenBars)
{
    if (!Open(1280, 720, 1080.0f / 1920.0f)) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << m_skipReason;
    ASSERT_EQ(m_window.Viewport(), glm::ivec4(437, 0, 405, 720));
    EXPECT_EQ(Engine::Screen::Width(), 405);
    EXPECT_EQ(Engine::Screen::Height(), 720);
    RideToFirstArrow();
    m_stunt->game.Step();
    const Engine::FrameImage frame = m_renderer->CaptureFrame();
    Shoot(*m_renderer, "landscape-1280x720.png");
    for (int y : {10, 360, 710}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Brightness(frame.ScreenPixel(5, y)), 0.0f) << "left bar";
        EXPECT_EQ(Brightness(frame.ScreenPixel(430, y)), 0.0f) << "left bar, next to the picture";
        EXPECT_EQ(Brightness(frame.ScreenPixel(850, y)), 0.0f) << "right bar, next to the picture";
        EXPECT_EQ(Brightness(frame.ScreenPixel(1275, y)), 0.0f) << "right bar";
        EXPECT_GT(Brightness(frame.ScreenPixel(640, y)), 0.05f) << "the picture";
    }
    // The circle and the arrow at it are drawn inside the picture, where the canvas puts them.
    const glm::ivec2 circle = CentreOf("Circle");
    EXPECT_GT(circle.x, 437);
    EXPECT_LT(circle.x, 437 + 405);
    EXPECT_GT(circle.y, 0);
    EXPECT_LT(circle.y, 720);
}

}  // namespace
}  // namespace Game::Testing
