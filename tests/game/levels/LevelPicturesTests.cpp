// The shipped levels drawn offscreen as a player sees them: each level's start and its jump with an arrow at
// the circle, and on the first levels the tutorial pause, the landing, the complete panel and a crash.
// ORVIK_LEVEL_PICTURES_DIR=docs/levels writes them at 1080 x 1920; otherwise they are drawn small and only
// looked at by the checks below.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/FrameImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "tests/game/levels/LevelRide.h"

namespace Game::Testing {
namespace {

constexpr int ShippedLevels = 8;

float Luma(const Engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

/// The scene's look on a picture: something drawn (many colours) and, where no panel covers the screen's
/// edges, the vignette's darker frame.
void ExpectTheGamesLook(const Engine::FrameImage& image, const std::string& name, bool vignette)
{
    std::set<std::uint32_t> colours;
    const auto& rgba = image.Pixels();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
        colours.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 40u) << name << ": a nearly flat picture";
    if (!vignette) return;
    // Corners under the vignette are darker than the same rows' middle.
    const int w = image.Width(), h = image.Height();
    for (int y : {h / 40, h - 1 - h / 40}) {
        const float corner = (Luma(image.Pixel(w / 60, y)) + Luma(image.Pixel(w - 1 - w / 60, y))) * 0.5f;
        EXPECT_LT(corner, Luma(image.Pixel(w / 2, y))) << name << ": no vignette at row " << y;
    }
}

class LevelPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::getenv("ORVIK_LEVEL_PICTURES_DIR");
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = folder ? 1080 : 270;
        settings.height = folder ? 1920 : 480;
        std::string error;
        if (!window.Open(settings, error)) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << error;
    }

    /// A ride of level `index` drawn into the window.
    std::unique_ptr<LevelRide> Open(int index, bool firstRun = false)
    {
        auto ride = std::make_unique<LevelRide>();
        window.SyncScreen();
        renderer = &ride->game.GetWorld().AddSystem(std::make_unique<Engine::Renderer>(window));
        if (!ride->Load(index, firstRun)) throw Engine::Testing::AssertionFailure("the game scene did not load");
        return ride;
    }

    void Shoot(const std::string& name, bool vignette = true)
    {
        const Engine::FrameImage image = renderer->CaptureFrame();
        ExpectTheGamesLook(image, name, vignette);
        if (folder) {
            std::string error;
            EXPECT_TRUE(image.WritePng(std::string(folder) + "/" + name + ".png", error)) << error;
        }
        ++shots;
    }

    Engine::Window window;
    Engine::Renderer* renderer = nullptr;
    const char* folder = nullptr;
    int shots = 0;
};

TEST_F(LevelPicturesTest, EveryLevelsStartAndJumpWithAnArrowAtTheCircle)
{
    for (int level = 0; level < ShippedLevels; ++level) {
        SCOPED_TRACE(level + 1);
        std::unique_ptr<LevelRide> ride = Open(level);
        ride->game.Step(2);
        const std::string prefix = "level" + std::to_string(level + 1) + "-";
        Shoot(prefix + "start");
        // The middle arrow at the circle: the side camera has come round by then.
        const int middle = static_cast<int>(ride->Phases().ArrowList().size() + 1) / 2;
        bool jumped = false;
        int arrows = 0;
        const Arrow* last = nullptr;
        ride->onFrame = [&] {
            const Arrow* current = ArrowController::CurrentArrow();
            if (current && current != last) {
                last = current;
                if (++arrows == middle) {
                    EXPECT_GT(ride->HeightAboveTrack(), 1.0f) << "in the air";
                    Shoot(prefix + "jump");
                    jumped = true;
                }
            }
            return jumped;
        };
        ride->Ride(true);
        EXPECT_TRUE(jumped) << "no frame in the air with an arrow at the circle";
    }
}

TEST_F(LevelPicturesTest, TheTutorialPauseLandingCompletePanelAndCrash)
{
    {
        std::unique_ptr<LevelRide> ride = Open(0, true);
        bool paused = false;
        ride->onFrame = [&] {
            paused = Engine::Time::TimeScale() == 0.0f && ride->game.IsShown("Tutorial");
            return paused;
        };
        ride->Ride(true);
        ASSERT_TRUE(paused);
        Shoot("tutorial-pause");
    }
    {
        std::unique_ptr<LevelRide> ride = Open(1);
        bool flying = false, landed = false;
        int sinceLanding = -1;
        ride->onFrame = [&] {
            const float height = ride->HeightAboveTrack();
            flying = flying || height > 1.0f;
            if (flying && !landed && ride->Phases().CurrentPhase() == Phase::ThirdPhase && height < 0.1f) landed = true;
            if (landed && ++sinceLanding == 12) Shoot("landing", false);
            return false;
        };
        const RideRecord record = ride->Ride(true);
        ASSERT_TRUE(landed);
        ASSERT_TRUE(record.completed);
        ride->game.Step(40);
        Shoot("complete", false);
    }
    {
        std::unique_ptr<LevelRide> ride = Open(3);
        ASSERT_TRUE(ride->Ride(false).gameOver);
        ride->game.Step(45);
        Shoot("crash");
    }
}

}  // namespace
}  // namespace Game::Testing
