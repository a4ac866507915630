#pragma once

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// A spring with a damper, as a wheel's suspension uses it.
struct JointSpring {
    /// Stiffness in N/m.
    float spring = 35000.0f;
    /// Damping in N·s/m.
    float damper = 4500.0f;
    /// Where the spring rests along the travel: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;

    static void Reflect(TypeBuilder<JointSpring>& t)
    {
        t.Field("spring", &JointSpring::spring).Field("damper", &JointSpring::damper).Field("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace Engine
