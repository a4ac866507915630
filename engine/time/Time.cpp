#include "engine/time/Time.h"

namespace Engine {

void Time::Reset()
{
    s_timeScale = 1.0f;
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_time = 0.0;
    s_unscaledTime = 0.0;
    s_fixedTime = 0.0;
    s_frameCount = 0;
    s_maximumDeltaTime = 1.0f / 3.0f;
    s_inFixedStep = false;
    s_paused = false;
}

void Time::BeginFrame(float unscaledDelta)
{
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    if (unscaledDelta > s_maximumDeltaTime) unscaledDelta = s_maximumDeltaTime;
    s_unscaledDeltaTime = unscaledDelta;
    s_deltaTime = s_paused ? 0.0f : unscaledDelta * s_timeScale;
    s_unscaledTime += unscaledDelta;
    s_time += s_deltaTime;
    ++s_frameCount;
}

}  // namespace Engine
