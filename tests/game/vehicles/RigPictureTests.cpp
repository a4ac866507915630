// The shipped vehicle rigs drawn offscreen: the bike and the gyroscooter parked with their rider, and
// the rider thrown off as a rag doll. ORVIK_RIG_SCREENSHOT_DIR=docs writes the pictures of the docs.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/FrameImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/IVehicle.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {
namespace {

// Distances in the tests are given as shares of Width and Height, but the smallest pixel counts
// are fixed numbers that belong to this size. A change of size needs new counts.
constexpr int Width = 720;
constexpr int Height = 540;

/// The screen area of one colour of the models, lit or in shade: how much of the picture, and where.
struct Patch {
    // When no pixel matches, the count and the centre stay 0 and right - left is hugely negative,
    // so a check for a minimum width fails as well.
    int pixels = 0;
    glm::vec2 centre{0.0f};  // mean pixel position, y upward
    float left = 1e9f, right = -1e9f;
};

enum class Paint { Jersey, Helmet, Tyre, BikeFrame, GyroDeck };

// Sorts a drawn colour by ranges wide enough for both lit and shaded faces. (0.8, 0.4, 0.1) is
// Jersey, as red leads green by more than 0.3. Helmet and BikeFrame share one range and can't be
// told apart, so a patch of either covers both. The green ranges of Jersey and the reds don't
// meet, so no pixel counts for both.
bool IsPaint(Paint paint, const Engine::Color& c)
{
    switch (paint) {
    case Paint::Jersey: return c.r > 0.55f && c.g > 0.22f && c.g < 0.65f && c.b < 0.2f && c.r > c.g + 0.3f;
    case Paint::Helmet:
    case Paint::BikeFrame: return c.r > 0.4f && c.g < 0.16f && c.b < 0.16f;
    case Paint::Tyre: return c.r < 0.14f && c.g < 0.14f && c.b < 0.14f;
    case Paint::GyroDeck: return c.r < 0.25f && c.g > 0.35f && c.b > 0.45f;
    }
    return false;
}

float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    // The absolute value and the min allow for negated quaternions and for rounding above 1. The
    // result peaks at 180 degrees, halfway through a whole turn.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

Patch Find(const Engine::FrameImage& frame, Paint paint)
{
    Patch patch;
    glm::vec2 sum{0.0f};
    // The whole picture is scanned, so anything in view that falls within the paint's range
    // counts, whichever object it belongs to.
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (IsPaint(paint, frame.ScreenPixel(x, y))) {
                ++patch.pixels;
                sum += glm::vec2(x, y);
                patch.left = std::min(patch.left, static_cast<float>(x));
                patch.right = std::max(patch.right, static_cast<float>(x));
            }
    // The division is skipped for an empty patch, which keeps its centre at zero instead of NaN.
    if (patch.pixels) patch.centre = sum / static_cast<float>(patch.pixels);
    return patch;
}

/// A flat ground, a sun, a camera and one shipped rig at the origin.
std::string Stage(const std::string& rig)
{
    // The camera's background of (0.55, 0.7, 0.9) lies outside every range in IsPaint. Keep it so
    // when changing either, or the sky would count as part of the model.
    return R"([
      { "name": "Ground", "position": [0, -0.5, 40], "scale": [12, 1, 200],
        "components": [{ "type": "BoxCollider", "m_friction": 1 }, { "type": "MeshFilter", "mesh": { "primitive": "Cube" } },
                       { "type": "MeshRenderer" }] },
      { "name": "Sun", "rotation": [50, -30, 0], "components": [{ "type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1 }] },
      { "name": "PictureCamera", "components": [{ "type": "Camera", "clearFlags": "SolidColor",
                                                  "backgroundColor": [0.55, 0.7, 0.9, 1], "fieldOfView": 40 }] },
      { "prefab": "prefabs/vehicles/)" + rig + R"(" }
    ])";
}

class RigPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = Width;
        settings.height = Height;
        std::string error;
        // A skip here leaves the test body out, but TearDown still runs, with m_game still null.
        if (!m_window.Open(settings, error)) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << error;
        m_game = std::make_unique<GameWorld>();
        m_window.SyncScreen();  // after the world, which starts with the default screen
        // The world owns the renderer, and m_renderer merely points to it, so the pointer is valid
        // only as long as m_game lives.
        m_renderer = &m_game->GetWorld().AddSystem(std::make_unique<Engine::Renderer>(m_window));
    }
    // The world goes first because its renderer was built on the window, which has to outlive it.
    void TearDown() override { m_game.reset(); }

    void Load(const std::string& rig)
    {
        m_game->AddScene("Stage", Stage(rig));
        ASSERT_TRUE(m_game->LoadScene("Stage"));
        m_game->StepSeconds(1.0f);  // settles on its wheel
    }
    /// Points the camera at `target` from `offset` away and draws a frame.
    Engine::FrameImage Shoot(const glm::vec3& target, const glm::vec3& offset, const std::string& name)
    {
        // The camera is placed before it is aimed, since LookAt turns it from where it stands. The
        // step then runs a frame with the new view before the capture, which also moves the game
        // on by that frame. The picture is written only if the variable is set, but the frame is
        // returned either way.
        Engine::Transform& camera = m_game->Object("PictureCamera").GetTransform();
        camera.SetPosition(target + offset);
        camera.LookAt(target);
        m_game->Step();
        Engine::FrameImage frame = m_renderer->CaptureFrame();
        if (const char* folder = std::getenv("ORVIK_RIG_SCREENSHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(frame.WritePng(std::string(folder) + "/" + name, error)) << error;
        }
        return frame;
    }
    IVehicle& Vehicle(const std::string& name)
    {
        // Takes the first component that implements IVehicle, whatever its class, and throws if
        // the object has none.
        for (const auto& component : m_game->Object(name).Components())
            if (auto* vehicle = dynamic_cast<IVehicle*>(component.get())) return *vehicle;
        throw Engine::Testing::AssertionFailure("no vehicle on " + name);
    }

    Engine::Window m_window;
    std::unique_ptr<GameWorld> m_game;
    Engine::Renderer* m_renderer = nullptr;
};

TEST_F(RigPictureTest, TheBikeShowsTwoWheelsItsFrameAndTheRiderAboveThem)
{
    Load("BikeRig");
    const glm::vec3 bike = m_game->Object("Bike").GetTransform().Position();
    // The offset lies almost wholly along x, across the direction of travel, so the wheels appear
    // side by side in the picture.
    const Engine::FrameImage side = Shoot(bike + glm::vec3(0, 0.4f, 0), {4.2f, 0.6f, 0.4f}, "rig-bike.png");
    const Patch tyres = Find(side, Paint::Tyre), frame = Find(side, Paint::BikeFrame), jersey = Find(side, Paint::Jersey);
    ASSERT_GT(tyres.pixels, 2000);
    ASSERT_GT(frame.pixels, 800) << "the red frame and helmet";
    ASSERT_GT(jersey.pixels, 1500) << "the rider's orange jersey";
    // Seen from the side the wheels sit at both ends, the rider between them and above.
    EXPECT_GT(tyres.right - tyres.left, 0.28f * Width) << "two wheels apart";
    EXPECT_GT(jersey.centre.x, tyres.left);
    EXPECT_LT(jersey.centre.x, tyres.right);
    // 0.12 of the height is about 65 pixels.
    EXPECT_GT(jersey.centre.y, tyres.centre.y + 0.12f * Height) << "the rider sits above the wheels";
    Shoot(bike + glm::vec3(0, 0.6f, 0), {3.0f, 1.6f, 3.2f}, "rig-bike-front.png");

    // The stunt's flip: the rider springs up off the seat, tucked, and turns over.
    Engine::Animator& rider = m_game->Get<Engine::Animator>("Character");
    // The seated height is taken before the trigger, as the flip moves the rider's transform
    // itself.
    const float seated = rider.GetTransform().Position().y;
    rider.SetTrigger("Flip1");
    m_game->Step();
    ASSERT_TRUE(rider.IsPlaying());
    const float length = rider.Clips().front().Duration();
    // The picture is taken just short of halfway through the clip, where the rider is far from
    // upright. Near either end of the turn the measured angle would be small.
    m_game->StepUntil([&] { return rider.CurrentTime() >= 0.45f * length; });
    const Engine::FrameImage flip = Shoot(bike + glm::vec3(0, 0.9f, 0), {4.8f, 0.6f, 0.4f}, "rig-bike-flip.png");
    EXPECT_GT(Find(flip, Paint::Jersey).pixels, 300);
    EXPECT_GT(rider.GetTransform().Position().y, seated + 0.4f) << "the rider is up off the seat";
    // glm::quat takes w first, so this is the identity rotation, the upright pose.
    EXPECT_GT(AngleBetween(rider.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 120.0f) << "and turning over";
}

TEST_F(RigPictureTest, TheGyroscooterShowsItsDeckBetweenTwoWheelsAndTheStandingRider)
{
    Load("GyroRig");
    const glm::vec3 gyro = m_game->Object("Gyroscooter").GetTransform().Position();
    // Here the camera stands mostly along z, ahead of the vehicle, so that the two wheels show to
    // the left and right of the deck.
    const Engine::FrameImage front = Shoot(gyro + glm::vec3(0, 0.7f, 0), {1.2f, 0.8f, 4.2f}, "rig-gyroscooter.png");
    const Patch tyres = Find(front, Paint::Tyre), deck = Find(front, Paint::GyroDeck), jersey = Find(front, Paint::Jersey);
    ASSERT_GT(tyres.pixels, 600);
    ASSERT_GT(deck.pixels, 150) << "the cyan deck";
    ASSERT_GT(jersey.pixels, 1500);
    EXPECT_GT(deck.centre.x, tyres.left) << "the deck between the wheels";
    EXPECT_LT(deck.centre.x, tyres.right);
    EXPECT_GT(jersey.centre.y, deck.centre.y + 0.15f * Height) << "the rider stands on the deck";
}

TEST_F(RigPictureTest, ACrashShowsTheRiderDownOnTheGroundAndTheBikeOnItsSide)
{
    Load("BikeRig");
    Engine::UI::PointerEventData pointer;
    GasButton().OnPointerDown(pointer);
    // The bike gathers speed first, so that the rider has forward motion to be thrown with.
    m_game->StepSeconds(1.5f);
    Vehicle("Bike").Defeat();
    m_game->StepSeconds(2.0f);
    // Torso is looked up under Ragdoll because the hidden rider has a bone of the same name.
    const glm::vec3 torso = m_game->Object("Ragdoll").GetTransform().Find("Torso")->Position();
    const Engine::Transform& bike = m_game->Object("Frame").GetTransform();
    EXPECT_LT(torso.y, 0.6f) << "the rider lies on the ground";
    // The dot product of the bike's up axis and the world's is the cosine of the tilt: 0 degrees
    // upright, 90 flat on its side. More than 60 means a dot product below 0.5.
    EXPECT_GT(glm::degrees(std::acos(glm::dot(bike.Up(), glm::vec3(0, 1, 0)))), 60.0f) << "the bike lies on its side";
    EXPECT_GT(torso.z, bike.Position().z + 2.0f) << "the rider was thrown ahead";
    // Seen from ahead of the rider, looking back: the rider in front, the bike beyond.
    const glm::vec3 aim = glm::mix(glm::vec3(torso.x, 0.2f, torso.z), bike.Position(), 0.4f);
    // Shoot adds the offset to the target, so subtracting aim here puts the camera exactly at
    // torso + (3, 2.6, 4) while it looks at aim. That point lies 40 percent of the way from the
    // rider to the bike, which keeps both in view.
    const Engine::FrameImage crash = Shoot(aim, torso + glm::vec3(3.0f, 2.6f, 4.0f) - aim, "rig-crash.png");
    const Patch jersey = Find(crash, Paint::Jersey), helmet = Find(crash, Paint::Helmet), tyres = Find(crash, Paint::Tyre);
    EXPECT_GT(jersey.pixels, 800) << "the rag doll is drawn";
    EXPECT_GT(helmet.pixels, 300) << "with the helmet and the bike's frame";
    EXPECT_GT(tyres.pixels, 200) << "the bike in the picture too";
}

}  // namespace
}  // namespace Game::Testing
