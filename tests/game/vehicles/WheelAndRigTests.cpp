/*
 * Drives wheels, a car and a test bike in small JSON scenes and checks the spin, torque, steering
 * and lean that come out. Each test adds its scene text to a world of its own, loads it by name,
 * sets speeds, keys or pointer events, and steps the world before reading the result from the
 * bodies and colliders. The order matters: add, load, input, step, check. Nothing is mocked in
 * between, so a failure can come from the scene text, the input or the component.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/RideScene.h"

namespace Game::Testing {
namespace {

/// A lone wheel body without gravity driven by a Wheel with this cap.
std::string WheelScene(float cap)
{
    // The cap is spliced in as a plain JSON number, so 10.0f becomes 10.000000. Angular drag is
    // zero so that the spin doesn't decay between steps and can be compared closely with the
    // requested speed.
    return R"([{ "id": "wheel", "name": "Wheel", "components": [
        { "type": "Rigidbody", "m_useGravity": false, "m_angularDrag": 0 }, { "type": "SphereCollider", "m_radius": 0.4 },
        { "type": "Wheel", "m_rigidbody": { "ref": "wheel" }, "m_maxMotorTorque": )" + std::to_string(cap) + " }] }]";
}

// With 75 requested, caps of 10 and 50 must clip the spin to 10 and 50, while a cap of 100 leaves
// it at 75.
TEST(WheelTest, SpinAboutWorldXNeverExceedsTheCap)
{
    for (float cap : {10.0f, 50.0f, 100.0f}) {
        // A new world for each cap keeps the spin of one case out of the next.
        GameWorld game;
        game.AddScene("Wheel", WheelScene(cap));
        ASSERT_TRUE(game.LoadScene("Wheel"));
        game.Step();
        auto& body = game.Get<Engine::Rigidbody>("Wheel");
        EXPECT_FLOAT_EQ(body.MaxAngularVelocity(), cap);
        game.Get<Wheel>("Wheel").SetSpeed(75.0f);
        game.Step(5);
        const glm::vec3 spin = body.AngularVelocity();
        EXPECT_NEAR(spin.x, std::min(75.0f, cap), 1e-3f) << cap;
        EXPECT_NEAR(spin.y, 0.0f, 1e-4f);
        EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
    }
}

// The request of 75 is above the cap of 50, so the wheel is really turning before the stop is
// tested.
TEST(WheelTest, ZeroSpeedHoldsTheWheelEveryStep)
{
    GameWorld game;
    game.AddScene("Wheel", WheelScene(50.0f));
    ASSERT_TRUE(game.LoadScene("Wheel"));
    game.Step();
    auto& body = game.Get<Engine::Rigidbody>("Wheel");
    Wheel& wheel = game.Get<Wheel>("Wheel");
    wheel.SetSpeed(75.0f);
    game.Step(5);
    wheel.SetSpeed(0.0f);
    game.Step(3);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-4f);
    // The push is about Z, an axis SetSpeed doesn't drive, so zero speed has to clear the whole
    // angular velocity and not just its X part.
    body.SetAngularVelocity({0.0f, 0.0f, 4.0f});
    game.Step(3);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-4f) << "a push is undone at the next step";
}

/// A car body on four wheel colliders driven by a SimpleCarController from the ride scene's bike:
/// the front axle steers, the rear one drives.
std::string CarScene()
{
    std::string scene = RideScene();
    // Starts with a comma because it is appended to an array that already has elements. Gravity is
    // off, so the body doesn't fall while the steps run.
    const std::string car = R"(, { "id": "car", "name": "Car", "position": [0, 1, 20],
        "components": [{ "type": "Rigidbody", "m_useGravity": false }, { "type": "BoxCollider", "m_size": [1.6, 0.5, 3] },
          { "type": "SimpleCarController", "m_bike": { "ref": "Bike" }, "maxMotorTorque": 300, "maxSteeringAngle": 25,
            "axleInfos": [
              { "leftWheel": { "ref": "fl" }, "rightWheel": { "ref": "fr" }, "motor": false, "steering": true },
              { "leftWheel": { "ref": "rl" }, "rightWheel": { "ref": "rr" }, "motor": true, "steering": false }] }],
        "children": [
          { "id": "fl", "name": "FrontLeft", "position": [-0.8, 0, 1.2], "components": [{ "type": "WheelCollider" }] },
          { "id": "fr", "name": "FrontRight", "position": [0.8, 0, 1.2], "components": [{ "type": "WheelCollider" }] },
          { "id": "rl", "name": "RearLeft", "position": [-0.8, 0, -1.2], "components": [{ "type": "WheelCollider" }] },
          { "id": "rr", "name": "RearRight", "position": [0.8, 0, -1.2], "components": [{ "type": "WheelCollider" }] }] })";
    // The last ']' must be the one closing the ride scene's outer array: "[A]" becomes "[A, car]".
    // Text with another ']' after that array would put the car in the wrong place.
    scene.insert(scene.rfind(']'), car);
    return scene;
}

TEST(SimpleCarControllerTest, ThrottleDrivesOnlyMotorAxlesAndTheHorizontalAxisSteersOnlySteeringAxles)
{
    FlowWorld game;
    game.AddScene("Car", CarScene());
    ASSERT_TRUE(game.LoadScene("Car"));
    game.Step(3);
    // Both lambdas look the collider up by object name on every call, so they give the value after
    // the latest step.
    auto torque = [&](const char* wheel) { return game.Get<Engine::WheelCollider>(wheel).MotorTorque(); };
    auto steer = [&](const char* wheel) { return game.Get<Engine::WheelCollider>(wheel).SteerAngle(); };
    EXPECT_FLOAT_EQ(torque("RearLeft"), 0.0f);

    Engine::UI::PointerEventData pointer;
    // Press and release go through two separate temporary buttons, so the pressed state has to
    // live outside the button object.
    GasButton().OnPointerDown(pointer);
    game.KeyDown(Engine::KeyCode::RightArrow);
    game.Step(40);  // the axis reaches 1 after a third of a second
    // Each driven wheel gets the full 300; the torque isn't shared out between the two.
    for (const char* wheel : {"RearLeft", "RearRight"}) {
        EXPECT_FLOAT_EQ(torque(wheel), 300.0f) << wheel;
        EXPECT_FLOAT_EQ(steer(wheel), 0.0f) << wheel;
    }
    for (const char* wheel : {"FrontLeft", "FrontRight"}) {
        EXPECT_FLOAT_EQ(torque(wheel), 0.0f) << wheel;
        EXPECT_FLOAT_EQ(steer(wheel), 25.0f) << wheel;
    }

    GasButton().OnPointerUp(pointer);
    game.KeyUp(Engine::KeyCode::RightArrow);
    game.KeyDown(Engine::KeyCode::LeftArrow);
    // The axis has to swing from +1 through 0 to -1 in these steps for the steering to go from 25
    // to -25 degrees.
    game.Step(40);
    EXPECT_FLOAT_EQ(torque("RearRight"), 0.0f);
    EXPECT_FLOAT_EQ(steer("FrontLeft"), -25.0f);
}

TEST(TestBikeTest, ArrowKeysSpinTheWheelAndUpWinsOverDown)
{
    struct Case {
        bool up, down;
        float spin;
    };
    // Columns are up, down and expected spin about X. The last row holds both keys and expects the
    // same +25 as up alone.
    const Case cases[] = {{false, false, 0.0f}, {true, false, 25.0f}, {false, true, -25.0f}, {true, true, 25.0f}};
    for (const Case& c : cases) {
        GameWorld game;
        game.AddScene("Rig", R"([
          { "id": "wheel", "name": "Wheel", "components": [{ "type": "Rigidbody", "m_useGravity": false, "m_angularDrag": 0 },
                                                         { "type": "SphereCollider", "m_radius": 0.4 }] },
          { "id": "root", "name": "Root", "position": [3, 0, 0],
            "components": [{ "type": "Rigidbody", "m_useGravity": false }, { "type": "BoxCollider" },
                           { "type": "TestBike", "m_wheels": { "ref": "wheel" }, "m_rigidbodyRoot": { "ref": "root" },
                             "m_person": { "ref": "person" } }],
            "children": [{ "id": "person", "name": "Person" }] }])");
        ASSERT_TRUE(game.LoadScene("Rig"));
        if (c.up) game.KeyDown(Engine::KeyCode::UpArrow);
        if (c.down) game.KeyDown(Engine::KeyCode::DownArrow);
        // Gives the root a forward speed for the lean check below. The expected 15 degrees is the
        // same in all four cases, so it must not depend on the keys.
        game.Get<Engine::Rigidbody>("Root").SetVelocity({0.0f, 0.0f, 5.0f});
        game.Step(5);
        // The scene text sets no cap, so this 25 has to come from the TestBike component; it
        // equals the size of the driven spin.
        EXPECT_FLOAT_EQ(game.Get<Engine::Rigidbody>("Wheel").MaxAngularVelocity(), 25.0f);
        EXPECT_NEAR(game.Get<Engine::Rigidbody>("Wheel").AngularVelocity().x, c.spin, 1e-3f) << c.up << c.down;
        EXPECT_NEAR(game.Object("Person").GetTransform().EulerAngles().x, 15.0f, 1e-3f) << "leans like the gyroscooter";
        EXPECT_TRUE(game.Errors().empty());
    }
}

}  // namespace
}  // namespace Game::Testing
