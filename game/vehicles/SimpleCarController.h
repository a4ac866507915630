#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "game/vehicles/AxleInfo.h"

namespace Game {

class Bike;

/// Test rig: drives pairs of wheel colliders from the bike's throttle. Every physics step the wheels of
/// each `motor` axle, left then right, get motor torque maxMotorTorque × the bike's Speed (so full
/// torque while the gas button is held), and the wheels of each `steering` axle get the steer angle
/// maxSteeringAngle × the "Horizontal" input axis (degrees, positive toward +X). Other axles are not
/// touched.
class SimpleCarController final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<SimpleCarController>& t);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Handle<Bike> m_bike;
    std::vector<AxleInfo> axleInfos;
    float maxMotorTorque = 0.0f;
    float maxSteeringAngle = 0.0f;
};

}  // namespace Game
