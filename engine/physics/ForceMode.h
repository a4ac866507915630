#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Engine {

/// How Rigidbody::AddForce and AddTorque treat their argument.
enum class ForceMode : int {
    /// Newtons (newton-metres), spread over the next step and scaled by mass.
    Force = 0,
    /// An instant change of momentum in N·s.
    Impulse = 1,
    /// An instant change of velocity in m/s (rad/s), whatever the mass.
    VelocityChange = 2,
    /// m/s² (rad/s²) over the next step, whatever the mass.
    Acceleration = 5,
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ForceMode, {Engine::ForceMode::Force, "Force"}, {Engine::ForceMode::Impulse, "Impulse"},
                  {Engine::ForceMode::VelocityChange, "VelocityChange"}, {Engine::ForceMode::Acceleration, "Acceleration"});
