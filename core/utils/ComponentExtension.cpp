/*
 * Ends a component's routine and resets the handle, so a second call finds nothing to stop.
 */
#include "core/utils/ComponentExtension.h"

namespace Orvik::Core::Utils {

void ComponentExtension::TryStopRoutine(Engine::Component& component, Engine::RoutineHandle& routine)
{
    if (!routine.IsValid()) return;
    component.StopRoutine(routine);
    routine = {};
}

}  // namespace Orvik::Core::Utils
