#pragma once

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"

namespace Orvik::Core::Utils {

/// Routine helpers for components.
class ComponentExtension {
public:
    /// Stops `routine` on `component` and clears the handle when it is set; does nothing otherwise.
    static void TryStopRoutine(Engine::Component& component, Engine::RoutineHandle& routine);
};

}  // namespace Orvik::Core::Utils
