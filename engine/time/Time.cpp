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
}

}  // namespace Engine
