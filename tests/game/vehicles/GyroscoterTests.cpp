/*
 * Checks the Gyroscoter in two parts: its lean formula as a plain function over a table of speeds,
 * and the whole vehicle in a ride scene that has the gyroscooter in place of the bike. The fixture
 * loads that scene, starts the level and empties the log. The tests then press the gas, touch
 * tagged markers or call the vehicle directly, step the world and read the wheel, the phase, the
 * panels and the rotations. Rotations are compared by the angle between quaternions, because
 * different Euler angles can stand for the same rotation.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/RideScene.h"
#include "tests/support/TriggerTouch.h"

namespace Game::Testing {
namespace {

/// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    // A quaternion and its negative are the same rotation, so the absolute dot product picks the
    // shorter way and the result lies between 0 and 180 degrees. The min keeps a dot product
    // rounded just above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST(GyroscoterLeanTest, LeanFollowsTheSpeedAlongTheTrackWithinItsLimits)
{
    struct Case {
        float vz, minAngle, maxAngle, maxVelocity, pitch;
    };
    const Case cases[] = {
        // defaults: 3 degrees per unit of speed, held at +-30
        {-10, -30, 30, 10, -30}, {0, -30, 30, 10, 0}, {5, -30, 30, 10, 15}, {10, -30, 30, 10, 30}, {25, -30, 30, 10, 30},
        {-25, -30, 30, 10, -30},
        // an uneven range: standing still sits halfway between the limits
        {0, -10, 50, 4, 20}, {2, -10, 50, 4, 35},
    };
    // The expected pitch is the middle of the range plus the speed's share of half the range. For
    // -10 to 50 at speed 2 of 4 that is 20 + 0.5 * 30 = 35.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Gyroscoter::LeanAngle(c.vz, c.minAngle, c.maxAngle, c.maxVelocity), c.pitch) << c.vz;
}

class GyroscoterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slow mode speed of 0.5 is what the flip test's frame count rests on.
        game.AddScene("Ride", RideScene({.bike = false, .gyroscooter = true, .slowModeSpeed = 0.5f}));
        ASSERT_TRUE(game.LoadScene("Ride"));
        game.Step();
        GameManager::Instance()->StartGame();
        game.Log().Clear();
    }
    /// A marker with a trigger box and this tag, touched by the vehicle now.
    Engine::GameObject& Touch(const std::string& tag) { return Engine::Testing::TouchTrigger(game, gyro(), tag); }
    Gyroscoter& gyro() { return game.Get<Gyroscoter>("Gyro"); }
    Wheel& wheel() { return game.Get<Wheel>("GyroWheel"); }

    FlowWorld game;
};

TEST_F(GyroscoterTest, LeanTurnsOnlyTheRidersXAngleEveryPhysicsStep)
{
    Engine::Transform& person = game.Object("GyroPerson").GetTransform();
    auto& root = game.Get<Engine::Rigidbody>("GyroWheel");
    for (float vz : {5.0f, -5.0f, 0.0f}) {
        // The angles are reset before each speed, so each pass shows the lean written anew.
        // Nonzero y and z angles would reveal a lean that overwrote them. At vz = -5 the expected
        // x angle is -15.
        person.SetEulerAngles({0.0f, 40.0f, 10.0f});
        root.SetVelocity({0.0f, 0.0f, vz});
        game.Step(3);
        EXPECT_LT(AngleBetween(person.Rotation(), Engine::Transform::EulerToQuat({3.0f * vz, 40.0f, 10.0f})), 0.01f) << vz;
    }
}

TEST_F(GyroscoterTest, GasButtonDrivesTheWheel)
{
    Engine::UI::PointerEventData pointer;
    GasButton().OnPointerDown(pointer);
    EXPECT_FLOAT_EQ(wheel().Speed(), 75.0f);
    GasButton().OnPointerUp(pointer);
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
    // Pressed again so that Stop has a turning wheel to halt.
    GasButton().OnPointerDown(pointer);
    gyro().Stop();
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
}

TEST_F(GyroscoterTest, SecondPhaseMarkerFlipsTwoTurnsAndThirtyDegreesOverTwoScaledSeconds)
{
    Engine::UI::PointerEventData pointer;
    GasButton().OnPointerDown(pointer);
    Engine::GameObject& marker = Touch("SecondPhase");
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
    EXPECT_EQ(PhaseController::Instance()->CurrentPhase(), Phase::SecondPhase);
    EXPECT_FALSE(marker.ActiveSelf());

    // At the second phase's 0.5 the 2 s flip takes 4 s of real time: 240 frames.
    const Engine::Transform& body = gyro().GetTransform();
    glm::quat previous = body.Rotation();
    float turned = 0.0f;
    int frames = 0;
    // The end pose can't tell 30 degrees from 750, so the turn is summed frame by frame. About 750
    // / 240 = 3.1 degrees a frame stays far below 180, beyond which AngleBetween would measure the
    // other way round. The cap of 400 frames ends the loop if the flip stalls.
    for (; frames < 400 && turned < 749.9f; ++frames) {
        game.Step();
        turned += AngleBetween(previous, body.Rotation());
        previous = body.Rotation();
    }
    EXPECT_NEAR(turned, 750.0f, 0.5f);
    EXPECT_NEAR(frames, 240, 2);
    // 750 degrees is two whole turns and 30 more, so the body comes to rest at 30.
    EXPECT_LT(AngleBetween(body.Rotation(), Engine::Transform::EulerToQuat({30.0f, 0.0f, 0.0f})), 0.01f);
    game.Step(30);
    EXPECT_LT(AngleBetween(body.Rotation(), Engine::Transform::EulerToQuat({30.0f, 0.0f, 0.0f})), 0.01f) << "the flip ended";
}

TEST_F(GyroscoterTest, FourthPhaseMarkerStopsTheWheelAndCompletes)
{
    Engine::UI::PointerEventData pointer;
    GasButton().OnPointerDown(pointer);
    Touch("FourthPhase");
    EXPECT_FLOAT_EQ(wheel().Speed(), 0.0f);
    EXPECT_EQ(PhaseController::Instance()->CurrentPhase(), Phase::FourthPhase);
    EXPECT_TRUE(game.IsShown("CompletePanel"));
}

TEST_F(GyroscoterTest, DefeatDetachesTheRagdollWhereItIsBeforeShowingIt)
{
    Engine::Transform& ragdoll = game.Object("GyroRagdoll").GetTransform();
    const glm::vec3 placed = ragdoll.Position();
    gyro().Defeat();
    EXPECT_EQ(ragdoll.Parent(), nullptr);
    EXPECT_TRUE(game.IsShown("GyroRagdoll"));
    EXPECT_FALSE(game.IsShown("GyroRider"));
    EXPECT_NEAR(glm::length(ragdoll.Position() - placed), 0.0f, 1e-5f);
    // The vehicle is moved far away and set flipping, which would carry the rag doll along if it
    // were still a child.
    gyro().GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    gyro().DoFlip();
    game.Step(10);
    EXPECT_NEAR(glm::length(ragdoll.Position() - placed), 0.0f, 1e-5f) << "the rag doll no longer moves with the vehicle";
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    // With the 10 frames above this makes 250, past the 240 that three seconds take at a scale of
    // 0.75.
    game.Step(240);
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{"0.75"});
}

TEST_F(GyroscoterTest, DeadZoneEndsTheRideAtOnce)
{
    Touch("DeadZone");
    EXPECT_TRUE(gyro().IsDead());
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
    EXPECT_FALSE(game.IsShown("GyroRagdoll"));
    Touch("SecondPhase");
    EXPECT_EQ(PhaseController::Instance()->CurrentPhase(), Phase::FirstPhase);
}

}  // namespace
}  // namespace Game::Testing
