#pragma once

#include "engine/base/Handle.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/TypeBuilder.h"

namespace Game {

/// One axle of SimpleCarController: its two wheel colliders and whether it drives and steers.
struct AxleInfo {
    Engine::Handle<Engine::WheelCollider> leftWheel;
    Engine::Handle<Engine::WheelCollider> rightWheel;
    bool motor = false;
    bool steering = false;

    static void Reflect(Engine::TypeBuilder<AxleInfo>& t)
    {
        t.Field("leftWheel", &AxleInfo::leftWheel)
            .Field("rightWheel", &AxleInfo::rightWheel)
            .Field("motor", &AxleInfo::motor)
            .Field("steering", &AxleInfo::steering);
    }
};

}  // namespace Game
