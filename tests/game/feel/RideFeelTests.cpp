/*
 * Measures the ride's visual effects by numbers instead of pictures: particle counts, emitter
 * positions, field of view and camera offset. Two tests ride the level through SwipeStunt, one to
 * the finish and one into a crash, and read the effects at set points along the way. The last uses
 * a bare world with one camera, so CameraFeel is the only thing that moves it. CameraFeel adds its
 * offset and widening on top of the camera's base values, and the tests subtract them to see that
 * the base is kept.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/feel/CameraFeel.h"
#include "tests/game/swipe/SwipeStunt.h"

// Dust, sparks, shake, confetti and the speed cue on the swipe level of the game scene, ridden headless.
namespace Game::Testing {
namespace {

// Effects are looked up by object name at each call, so a renamed scene object breaks these tests.
class RideFeelTest : public ::testing::Test, protected SwipeStunt {
protected:
    Engine::ParticleSystem& Fx(const char* name) { return game.Get<Engine::ParticleSystem>(name); }
    CameraFeel& Feel() { return game.GetWorld().System<CameraFeel>(); }
};

TEST_F(RideFeelTest, DustRisesUnderTheWheelAtSpeedAndTheViewWidensThenConfettiAtTheFinish)
{
    ASSERT_TRUE(Load(false));
    game.Step(10);
    EXPECT_EQ(Fx("WheelDust").ParticleCount(), 0u) << "no dust standing still";
    EXPECT_FLOAT_EQ(Feel().Widening(), 0.0f);
    game.ClickOn("StartButton");
    game.Step();
    game.PressOn("GasButton");
    game.Step(90);
    EXPECT_TRUE(Fx("WheelDust").IsEmitting());
    EXPECT_GT(Fx("WheelDust").ParticleCount(), 10u);
    const glm::vec3 wheel = game.Object("BikeWheel").GetTransform().Position();
    const glm::vec3 dust = Fx("WheelDust").GetTransform().Position();
    // Only x and z are compared here; the height is checked on its own below, since the dust sits
    // lower than the wheel's centre.
    EXPECT_LT(glm::distance(glm::vec2(wheel.x, wheel.z), glm::vec2(dust.x, dust.z)), 0.05f) << "under the wheel";
    EXPECT_LT(dust.y, wheel.y) << "where it meets the road";
    EXPECT_GT(Feel().Widening(), 0.5f * CameraFeel::MaxWidening) << "at full speed";
    // Kept while the view is widened, to be compared once the first phase is over.
    const float fov = Engine::Camera::Main()->FieldOfView();

    ASSERT_TRUE(game.StepUntil([&] { return TrackStarted(); }, 3000));
    // Every arrow has to be swiped right, or the ride ends in a defeat and never reaches the
    // confetti.
    for (std::size_t i = 0; i < ArrowCount; ++i) ASSERT_TRUE(SwipeRightWhenCurrent(i));
    EXPECT_LT(Engine::Camera::Main()->FieldOfView(), fov - 1.0f) << "the cue eases back after the first phase";
    EXPECT_EQ(Fx("Confetti").ParticleCount(), 0u);
    ASSERT_TRUE(game.StepUntil([&] { return Phases().CurrentPhase() == Phase::FourthPhase; }, 3000));
    game.Step(2);
    EXPECT_GT(Fx("Confetti").ParticleCount(), 50u);
    // Sparks and shake belong to a crash, so a won ride must show neither.
    EXPECT_EQ(Fx("CrashSparks").ParticleCount(), 0u);
    EXPECT_FLOAT_EQ(Feel().ShakeStrength(), 0.0f);
}

TEST_F(RideFeelTest, ACrashSparksAtTheVehicleAndShakesTheCameraWithoutMovingItForGood)
{
    ASSERT_TRUE(Load(false));
    ASSERT_TRUE(RideToStunt());
    ASSERT_TRUE(StepUntilCurrent(0));
    // The opposite of the arrow's stroke is a wrong swipe and causes the defeat.
    Swipe({-StrokeFor(ArrowAt(0).Direction())});
    ASSERT_TRUE(Defeated());
    EXPECT_GT(Fx("CrashSparks").ParticleCount(), 30u);
    EXPECT_FALSE(Fx("WheelDust").IsEmitting()) << "a defeated vehicle raises no dust";
    const glm::vec3 vehicle = Phases().Vehicle() ? game.Object("Bike").GetTransform().Position() : glm::vec3(0.0f);
    EXPECT_LT(glm::distance(Fx("CrashSparks").GetTransform().Position(), vehicle), 1.0f) << "where it crashed, a frame ago";
    EXPECT_GT(Feel().ShakeStrength(), 0.1f);
    // The offset varies from frame to frame and may be near zero in one of them, so the largest of
    // 20 frames is judged.
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        game.Step();
        largest = std::max(largest, glm::length(Feel().Offset()));
    }
    EXPECT_GT(largest, 0.05f) << "the camera moved";
    game.Step(60);
    // The shake has to end at exactly zero; a remainder would leave the camera displaced.
    EXPECT_FLOAT_EQ(Feel().ShakeStrength(), 0.0f);
    EXPECT_EQ(Feel().Offset(), glm::vec3(0.0f));
}

TEST(CameraFeelTest, TheShakeAndTheWideningAreTakenBackBeforeAnyoneElseMovesTheCamera)
{
    GameWorld game;
    Engine::GameObject* eye = game.Create("Eye");
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(60.0f);
    eye->GetTransform().SetPosition({1, 2, 3});
    CameraFeel& feel = game.GetWorld().System<CameraFeel>();
    feel.Shake(0.5f, 0.5f);
    feel.SetSpeedCue(1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        game.Step();
        const glm::vec3 shown = eye->GetTransform().Position();
        // Taking the offset away must give the starting position in each frame. If a new offset
        // were added to an already shifted position, the base would drift and this would fail.
        EXPECT_LT(glm::distance(shown - feel.Offset(), glm::vec3(1, 2, 3)), 1e-5f) << "frame " << i << ": nothing builds up";
        largest = std::max(largest, glm::distance(shown, glm::vec3(1, 2, 3)));
        EXPECT_NEAR(camera->FieldOfView(), 60.0f + feel.Widening(), 1e-4f);
    }
    EXPECT_GT(largest, 0.2f);
    // The limit fits an offset on two axes of at most 0.5 each: 0.5 times the square root of 2 is
    // about 0.707.
    EXPECT_LE(largest, 0.5f * std::sqrt(2.0f));
    EXPECT_GT(feel.Widening(), 0.7f * CameraFeel::MaxWidening) << "eased most of the way in a third of a second";
    feel.SetSpeedCue(0.0f);
    feel.Shake(0.1f, 1.0f);  // weaker than what is left: ignored
    game.Step(60);
    EXPECT_LT(glm::distance(eye->GetTransform().Position(), glm::vec3(1, 2, 3)), 1e-5f);
    // The widening eases out gradually, so a small rest is allowed, and the field of view must
    // still match it.
    EXPECT_LT(feel.Widening(), 0.2f);
    EXPECT_NEAR(camera->FieldOfView(), 60.0f + feel.Widening(), 1e-4f);
}

}  // namespace
}  // namespace Game::Testing
