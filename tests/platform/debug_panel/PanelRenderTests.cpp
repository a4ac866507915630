// The panel drawn over a rendered frame, offscreen.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FrameImage.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "platform/debug_panel/Panel.h"
#include "platform/debug_panel/PanelOverlay.h"
#include "tests/platform/debug_panel/TestContainer.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::DebugPanel::Testing {
namespace {

constexpr int Width = 270;
constexpr int Height = 480;

bool SameColor(const Engine::Color& a, const Engine::Color& b)
{
    // Three steps of an 8-bit channel: 253 passes for 255, while 250 does not. Alpha is not
    // compared.
    const float tolerance = 3.0f / 255.0f;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class PanelRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One window serves the whole suite. A failed opening is remembered, so running the suite
        // again in the same process does not try a second time.
        if (s_window || s_failed) return;
        s_window = std::make_unique<Engine::Window>();
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = Width;
        settings.height = Height;
        if (!s_window->Open(settings, s_error)) {
            s_failed = true;
            s_window.reset();
        }
    }
    static void TearDownTestSuite() { s_window.reset(); }

    void SetUp() override
    {
        // Without a context there is nothing to draw on, so the tests are skipped with the reason
        // instead of failing.
        if (!s_window) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << s_error;
        m_world = std::make_unique<Engine::Testing::HeadlessWorld>();
        Engine::RegisterRenderTypes();
        s_window->SyncScreen();
        Panel::Reset();
        Panel::Options().AddContainer(std::make_shared<TestContainer>());
        // The renderer is given the window by reference. That holds because the world is destroyed
        // after each test, while the window stays until the suite ends.
        renderer = &m_world->GetWorld().AddSystem(std::make_unique<Engine::Renderer>(*s_window));
        Engine::GameObject* object = m_world->Create("Camera");
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Background);
    }
    void TearDown() override
    {
        // Done while the world still exists, since the overlay that Init attached lives in it.
        Panel::Reset();
        m_world.reset();
    }

    Engine::FrameImage Frame()
    {
        m_world->Step();
        return renderer->CaptureFrame();
    }

    // The camera clears to this colour and no other object is created, so a pixel that differs
    // from it was drawn by the panel.
    const Engine::Color Background{0.0f, 0.0f, 1.0f, 1.0f};
    Engine::Renderer* renderer = nullptr;
    std::unique_ptr<Engine::Testing::HeadlessWorld> m_world;

private:
    static inline std::unique_ptr<Engine::Window> s_window;
    static inline bool s_failed = false;
    static inline std::string s_error;
};

TEST_F(PanelRenderTest, InitDrawsThePanelOverTheFrameOnlyWhileItIsOpen)
{
    Panel::Init();
    PanelOverlay* overlay = m_world->GetWorld().FindSystem<PanelOverlay>();
    ASSERT_NE(overlay, nullptr) << "attached after the renderer";
    // A repeated Init must leave the attached overlay in place, which the same address below
    // confirms.
    Panel::Init();
    EXPECT_EQ(overlay, m_world->GetWorld().FindSystem<PanelOverlay>());

    // Screen pixels: y upward. The window spans the top 60 percent, below a small margin.
    const int insideX = Width / 2, insideY = Height - Height / 4, belowY = Height / 8;
    // With a height of 480 the inside point is at y 360 and the lower one at 60. The window ends
    // near y 192, so both are well clear of its edge.
    Engine::FrameImage closed = Frame();
    EXPECT_TRUE(SameColor(closed.ScreenPixel(insideX, insideY), Background));

    Panel::Show();
    // The image of the first frame after Show is thrown away, because the window may not have its
    // final layout yet.
    Frame();
    const Engine::FrameImage open = Frame();
    EXPECT_FALSE(SameColor(open.ScreenPixel(insideX, insideY), Background)) << "the panel covers the top";
    EXPECT_TRUE(SameColor(open.ScreenPixel(insideX, belowY), Background)) << "the game shows below it";

    Panel::Hide();
    // Hiding needs no settling: the very next frame must be free of the panel.
    EXPECT_TRUE(SameColor(Frame().ScreenPixel(insideX, insideY), Background));
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
