// The cheat options in the tester panel, drawn offscreen over the game's main scene.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FrameImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/PlayerPrefs.h"
#include "game/debug/CheatPanel.h"
#include "platform/debug_panel/Panel.h"
#include "platform/debug_panel/PanelOverlay.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {
namespace {

using Orvik::DebugPanel::Panel;
using Orvik::DebugPanel::PanelOverlay;

// Pixel rows and pointer positions below are derived from this height, so the offscreen picture
// and the taps share one coordinate space.
constexpr int Width = 540;
constexpr int Height = 960;

// Sums the absolute red, green and blue differences and leaves alpha out. For example (0.5, 0.5,
// 0.5) against (0.4, 0.5, 0.6) gives 0.2.
float Difference(const Engine::Color& a, const Engine::Color& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(CheatPanelScreenTest, ATesterPicksASkyMaterialOnThePanelOverTheGame)
{
    Engine::Window window;
    Engine::WindowSettings settings;
    settings.offscreen = true;
    settings.width = Width;
    settings.height = Height;
    std::string error;
    if (!window.Open(settings, error)) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << error;
    // Panel state is static and would carry over from an earlier test, so it is reset here and
    // again at the end.
    Panel::Reset();
    {
        // The inner scope destroys the world and its renderer before the last Panel::Reset, and
        // while the window the renderer draws to still exists.
        GameWorld game;
        window.SyncScreen();
        Engine::Renderer& renderer = game.GetWorld().AddSystem(std::make_unique<Engine::Renderer>(window));
        ASSERT_TRUE(game.LoadScene("Main"));
        Panel::Init();
        CheatPanel::AutoInit();
        game.Step(2);
        const Engine::FrameImage before = renderer.CaptureFrame();

        Panel::Show();
        game.Step(3);
        PanelOverlay* overlay = game.GetWorld().FindSystem<PanelOverlay>();
        ASSERT_NE(overlay, nullptr);
        // Item rectangles count y from the top and the pointer counts it from the bottom, hence
        // the flip: a centre at y 100 is tapped at 860. A missing label throws, because an ASSERT
        // inside the lambda would only leave the lambda.
        const auto tap = [&](const std::string& label) {
            const std::optional<Orvik::DebugPanel::PanelView::Rect> rect = overlay->View().ItemRect(label);
            if (!rect) throw Engine::Testing::AssertionFailure("the panel drew no \"" + label + "\"");
            const glm::vec2 at{rect->Center().x, static_cast<float>(Height) - rect->Center().y};
            game.PointerDown(at.x, at.y);
            game.PointerUp(at.x, at.y);
            game.Step(4);
        };
        for (const char* label : {"Level", "SkyMaterials", "LoadParams"})
            EXPECT_TRUE(overlay->View().ItemRect(label).has_value()) << label;
        const Engine::FrameImage open = renderer.CaptureFrame();
        // The panel covers the top of the screen; the game shows below it.
        const int x = Width / 2, onPanel = Height - Height / 5, belowPanel = Height / 10;
        // Screen rows count from the bottom: 960 - 192 = 768 lies under the panel and 96 lies
        // below it. The second limit is not zero because the game keeps running between the two
        // captures.
        EXPECT_GT(Difference(open.ScreenPixel(x, onPanel), before.ScreenPixel(x, onPanel)), 0.05f);
        EXPECT_LT(Difference(open.ScreenPixel(x, belowPanel), before.ScreenPixel(x, belowPanel)), 0.02f);

        // ORVIK_PANEL_SCREENSHOT_DIR=docs writes the pictures of the docs.
        const char* folder = std::getenv("ORVIK_PANEL_SCREENSHOT_DIR");
        // Does nothing unless the environment variable is set, so a normal run writes no files.
        const auto shoot = [&](const std::string& name) {
            if (folder) {
                EXPECT_TRUE(renderer.CaptureFrame().WritePng(std::string(folder) + "/" + name, error)) << error;
            }
        };
        tap("SkyMaterials");
        ASSERT_TRUE(overlay->View().ListOpen());
        shoot("debug_panel.png");
        // Cleared so that the exact comparison below sees only what this pick logs.
        game.Log().Clear();
        tap("SkyMaterials/WhitePink");
        EXPECT_EQ(game.Log().Texts(), (std::vector<std::string>{"[DevOpts] SkyBoxMaterials WhitePink value changed to + int 2"}));
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("SkyBoxMaterials"), 2);
        tap("System");
        EXPECT_TRUE(overlay->View().ItemRect("Log Report").has_value());
        shoot("debug_panel_system.png");
    }
    Panel::Reset();
}

}  // namespace
}  // namespace Game::Testing
