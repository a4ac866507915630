/*
 * Watches the screen with one coroutine per component. It first records the current size and
 * orientation without raising anything, then compares fresh readings with that baseline after each
 * delay. A difference is written to the baseline before its event is raised. As the baseline is
 * static, the first of several pollers to notice a change updates it, and the others do not report
 * it again.
 */
#include "core/utils/DeviceChange.h"

#include <cmath>

#include "engine/routine/WaitForSeconds.h"

namespace Orvik::Core::Utils {

void DeviceChange::Start() { StartRoutine(CheckForChange()); }

void DeviceChange::OnDestroy() { isAlive = false; }

void DeviceChange::ResetForTests()
{
    CheckDelay = 0.5f;
    resolution = glm::vec2(0.0f);
    orientation = Engine::DeviceOrientation::Unknown;
    isAlive = true;
    s_onResolutionChange.Clear();
    s_onOrientationChange.Clear();
}

Engine::Routine DeviceChange::CheckForChange()
{
    using Engine::DeviceOrientation;
    resolution = glm::vec2(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    orientation = Engine::Screen::Device();
    const float delay = CheckDelay;
    co_await Engine::WaitForSeconds{delay};
    while (isAlive) {
        const int width = Engine::Screen::Width();
        const int height = Engine::Screen::Height();
        // The stored size holds whole pixel counts, so ceil only turns 1080.0 back into 1080 for
        // the integer comparison.
        if (width != static_cast<int>(std::ceil(resolution.x)) || height != static_cast<int>(std::ceil(resolution.y))) {
            resolution = glm::vec2(static_cast<float>(width), static_cast<float>(height));
            s_onResolutionChange.Invoke(resolution);
        }
        const DeviceOrientation reading = Engine::Screen::Device();
        const bool upright = reading != DeviceOrientation::Unknown && reading != DeviceOrientation::FaceUp &&
                             reading != DeviceOrientation::FaceDown;
        // Portrait, then FaceUp, then Portrait raises nothing, because the flat reading does not
        // replace the stored one. The baseline itself may be flat or unknown, and then the first
        // upright reading counts as a change.
        if (upright && reading != orientation) {
            orientation = reading;
            s_onOrientationChange.Invoke(orientation);
        }
        co_await Engine::WaitForSeconds{delay};
    }
}

}  // namespace Orvik::Core::Utils
