#pragma once

#include <glm/glm.hpp>

#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Component.h"

namespace Orvik::Core::Utils {

/// Polls the screen size and the device orientation on scaled game time and raises an event when either
/// changes. All its data is shared by every instance; once any instance is destroyed, every poller ends
/// at its next check for the rest of the run.
class DeviceChange final : public Engine::Component {
    // Raised only here; others subscribe through the sinks below.
    static inline constinit Engine::Event<glm::vec2> s_onResolutionChange;
    static inline constinit Engine::Event<Engine::DeviceOrientation> s_onOrientationChange;

public:
    /// Polling period in seconds (0.5 at program start); a running poller keeps the value it started with.
    static inline float CheckDelay = 0.5f;
    /// Raised with the new size in pixels when the screen size changes.
    static inline constinit Engine::Sink<glm::vec2> OnResolutionChange{s_onResolutionChange};
    /// Raised when the device turns to another upright orientation (flat and unknown readings are ignored).
    static inline constinit Engine::Sink<Engine::DeviceOrientation> OnOrientationChange{s_onOrientationChange};

    /// The polling routine, started when the component first becomes active.
    Engine::Routine CheckForChange();

    /// Whether no instance has been destroyed yet in this run (tests reset it).
    static bool IsAlive() { return isAlive; }
    static void ResetForTests();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline glm::vec2 resolution{0.0f};
    static inline Engine::DeviceOrientation orientation = Engine::DeviceOrientation::Unknown;
    static inline bool isAlive = true;
};

}  // namespace Orvik::Core::Utils
