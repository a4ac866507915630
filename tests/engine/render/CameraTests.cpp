// Camera lens and projections, and which camera and light the renderer picks: plain data, no GPU.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

// Each test gets a fresh fixture and so its own HeadlessWorld, in which AddCamera makes the game
// objects.
class CameraTest : public ::testing::Test {
protected:
    Camera* AddCamera(const std::string& name, float depth = 0)
    {
        auto* camera = m_world.Create(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        return camera;
    }
    HeadlessWorld m_world;
};

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet)
{
    Camera* camera = AddCamera("Camera");
    // A portrait screen, 1080 wide and 1920 high, is expected before any SetSize; aspect is width
    // over height.
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
    camera->SetAspect(1.0f);
    Screen::SetSize(100, 400);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    // The reset takes up the current screen, 100 / 400 = 0.25, not the size in force when the
    // aspect was fixed.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.25f);
}

TEST_F(CameraTest, WorldPointsMapToScreenPixelsAndBack)
{
    Camera* camera = AddCamera("Camera");
    camera->GetTransform().SetPosition({1, 2, -10});
    camera->SetFieldOfView(90);
    // On a square screen with 90 degrees of view, half the visible height equals the distance: 5
    // up at distance 5 gives 100 + 100 * 5 / 5 = 200.
    Screen::SetSize(200, 200);
    // world point, expected screen point (pixels from the bottom left, distance in front)
    const struct {
        glm::vec3 world, screen;
    } cases[] = {
        {{1, 2, 0}, {100, 100, 10}},  // straight ahead: the centre
        {{1, 7, -5}, {100, 200, 5}},  // 45 degrees up at 90 degrees of view: the top edge
        {{-4, 2, -5}, {0, 100, 5}},   // 45 degrees left: the left edge
    };
    for (const auto& c : cases) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
        const glm::vec3 back = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-3f);
    }
    camera->GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +X
    EXPECT_NEAR(camera->WorldToScreenPoint({11, 2, -10}).x, 100, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({11, 2, -10}).z, 10, 1e-3f);
}

TEST_F(CameraTest, OrthographicViewSpansTwiceItsSize)
{
    Camera* camera = AddCamera("Camera");
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // Size 5 is half the height. The aspect of 0.5 makes half the width 2.5, so x = 2.5 is the
    // right edge; the differing depths must not matter.
    Screen::SetSize(100, 200);
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 5, 20}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint({2.5f, 0, 3}).x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint({0, -5, 50}).y, 0.0f, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsInactiveOnes)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = AddCamera("First", 5);
    Camera* tagged = AddCamera("Tagged", 1);
    EXPECT_EQ(Camera::Main(), first) << "nothing tagged: the first active camera";
    tagged->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    // Disabling the component drops a camera just as deactivating its object does further down.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);

    Camera* low = AddCamera("Low", -2);
    Camera* hidden = AddCamera("Hidden", -9);
    hidden->GetGameObject().SetActive(false);
    // Sorted by rising depth, not by creation. Hidden would lead with -9 but is inactive, and the
    // tagged camera is still disabled.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{low, first}));
}

TEST_F(CameraTest, MainLightIsTheFirstActiveDirectionalLight)
{
    EXPECT_EQ(Light::Main(), nullptr);
    // Neither light sets a type, so a new Light has to count as directional. The inactive one is
    // created first, so creation order alone would pick it.
    auto* off = m_world.Create("Off")->AddComponent<Light>();
    auto* on = m_world.Create("On")->AddComponent<Light>();
    off->GetGameObject().SetActive(false);
    EXPECT_EQ(Light::Main(), on);
}

}  // namespace
}  // namespace Engine::Testing
