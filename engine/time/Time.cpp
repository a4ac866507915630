/*
 * Advances a clock by one frame and supplies the clock read while no world is current.
 */
#include "engine/time/Time.h"

namespace Engine {

Clock& Time::Detached()
{
    static Clock s_detached;
    return s_detached;
}

void ClockDriver::BeginFrame(Clock& clock, float unscaledDelta)
{
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    // At scale 2 and the default cap, 0.5 s becomes 1/3 s unscaled and 2/3 s scaled.
    if (unscaledDelta > clock.m_maximumDeltaTime) unscaledDelta = clock.m_maximumDeltaTime;
    clock.m_unscaledDeltaTime = unscaledDelta;
    clock.m_deltaTime = clock.m_paused ? 0.0f : unscaledDelta * clock.m_timeScale;
    clock.m_unscaledTime += unscaledDelta;
    clock.m_time += clock.m_deltaTime;
    ++clock.m_frameCount;
}

}  // namespace Engine
