#pragma once

#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {

/// The flow suites' scene: a GameManager with the given level templates and sky materials (by default the
/// FlowWorld's "TestSky"), a UIManager
/// and its six panels as plain objects (the start panel showing) with the two level-number texts.
inline std::string FlowScene(const std::string& levels, const std::string& skies = R"([{ "asset": "TestSky" }])")
{
    return R"([
      { "id": "gm", "name": "GameManager",
        "components": [{ "type": "GameManager", "m_levels": )" + levels + R"(, "m_levelsSkyBoxMaterials": )" + skies + R"( }] },
      { "name": "UIManager",
        "components": [{ "type": "UIManager",
          "m_compleatePanel": { "ref": "complete" }, "m_gameOverPanel": { "ref": "gameOver" },
          "m_startPanel": { "ref": "start" }, "m_touchblePanel": { "ref": "touch" }, "m_gasPanel": { "ref": "gas" },
          "m_third": { "ref": "third" },
          "m_levelNumberTextInCompletePanel": { "ref": "completeText" }, "m_levelNumberTextInStartPanel": { "ref": "startText" } }] },
      { "id": "start", "name": "StartPanel",
        "children": [{ "id": "startText", "name": "StartText", "components": [{ "type": "Text" }] }] },
      { "id": "gas", "name": "GasPanel", "active": false },
      { "id": "touch", "name": "TouchPanel", "active": false },
      { "id": "third", "name": "ThirdPanel", "active": false },
      { "id": "complete", "name": "CompletePanel", "active": false,
        "children": [{ "id": "completeText", "name": "CompleteText", "components": [{ "type": "Text" }] }] },
      { "id": "gameOver", "name": "GameOverPanel", "active": false }
    ])";
}

/// The three level templates of the flow content, in play order.
inline const std::string ThreeLevels =
    R"([{ "prefab": "prefabs/levels/LevelA" }, { "prefab": "prefabs/levels/LevelB" }, { "prefab": "prefabs/levels/LevelC" }])";

/// What the vehicle part of a ride scene holds.
struct RideParts {
    bool bike = true;
    bool gyroscooter = false;
    int cameras = 3;
    float slowModeSpeed = 0.3f;
};

/// The ride's objects to add to FlowScene: a PhaseController "Phases" with cameras "Cam0".. (the first
/// active), and a bike "Bike" and/or a gyroscooter "Gyro", each with a wheel body ("BikeWheel",
/// "GyroWheel", no gravity, 5 m apart), a rider whose "Flip1" plays the clip "Flip", a hidden rag doll, a
/// camera target and all cameras.
inline std::string RideObjects(const RideParts& parts)
{
    std::string cameras, cameraRefs;
    for (int i = 0; i < parts.cameras; ++i) {
        const std::string n = std::to_string(i);
        cameraRefs += std::string(i ? ", " : "") + R"({ "ref": "cam)" + n + R"(" })";
        cameras += R"(, { "id": "cam)" + n + R"(", "name": "Cam)" + n + R"(", "active": )" + (i ? "false" : "true") +
                   R"(, "components": [{ "type": "VirtualCamera" }] })";
    }
    auto vehicle = [&](const std::string& name, const std::string& type, float x, const std::string& extra) {
        const std::string id = name;
        return R"(, { "id": ")" + id + R"(Wheel", "name": ")" + name + R"(Wheel", "position": [)" + std::to_string(x) +
               R"(, 0, 0],
            "components": [{ "type": "Rigidbody", "m_useGravity": false }, { "type": "SphereCollider", "m_radius": 0.4 },
                           { "type": "Wheel", "m_rigidbody": { "ref": ")" + id + R"(Wheel" }, "m_maxMotorTorque": 100 }] },
          { "id": ")" + id + R"(", "name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
            "components": [
              { "type": ")" + type + R"(", "m_phaseController": { "ref": "phases" }, "m_animationController": { "ref": ")" + id +
               R"(" },
                "m_wheel": { "ref": ")" + id + R"(Wheel" }, "m_characterModel": { "ref": ")" + id + R"(Rider" },
                "m_ragdollModel": { "ref": ")" + id + R"(Ragdoll" }, "m_cameraTargetTransform": { "ref": ")" + id + R"(Target" },
                "m_cameraList": [)" + cameraRefs + "]" + extra + R"( },
              { "type": "AnimationController", "m_animator": { "ref": ")" + id + R"(Rider" }, "m_ragdollAnimator": { "ref": ")" + id +
               R"(Ragdoll" } }],
            "children": [
              { "id": ")" + id + R"(Person", "name": ")" + name + R"(Person", "children": [
                { "id": ")" + id + R"(Rider", "name": ")" + name + R"(Rider",
                  "components": [{ "type": "Animator", "m_clips": [{ "name": "Flip", "length": 1 }], "m_triggers": [{ "name": "Flip1", "clip": "Flip" }] }] },
                { "id": ")" + id + R"(Ragdoll", "name": ")" + name + R"(Ragdoll", "active": false, "position": [0, 1, 0],
                  "components": [{ "type": "Animator" }] }] },
              { "id": ")" + id + R"(Target", "name": ")" + name + R"(Target", "position": [0, 1, 0] }] })";
    };
    std::string objects = R"(, { "id": "phases", "name": "Phases", "components": [{ "type": "PhaseController", "m_slowModeSpeed": )" +
                          std::to_string(parts.slowModeSpeed) + R"(, "m_bike": )" + (parts.bike ? R"({ "ref": "Bike" })" : "null") +
                          R"(, "m_gyroscooter": )" + (parts.gyroscooter ? R"({ "ref": "Gyro" })" : "null") +
                          R"(, "m_cameraList": [)" + cameraRefs + R"(], "m_arrowList": ["Right", "Up", "Left"] }] })" + cameras;
    if (parts.bike) objects += vehicle("Bike", "Bike", 5.0f, "");
    if (parts.gyroscooter)
        objects += vehicle("Gyro", "Gyroscoter", -5.0f, R"(, "m_rigidbodyRoot": { "ref": "GyroWheel" }, "m_person": { "ref": "GyroPerson" })");
    return objects;
}

/// FlowScene with the three level templates and the ride's objects.
inline std::string RideScene(const RideParts& parts = {})
{
    std::string scene = FlowScene(ThreeLevels);
    scene.insert(scene.rfind(']'), RideObjects(parts));
    return scene;
}

/// A GameWorld reading the game suites' own content.
class FlowWorld : public GameWorld {
public:
    FlowWorld()
    {
        UseContent("tests/game/content");
        Engine::Resources::Add("TestSky", std::make_shared<Engine::Material>());
    }
};

}  // namespace Game::Testing
