#pragma once

#include <cstdint>

#include "engine/time/Clock.h"

namespace Engine {

class World;

/// The game code's view of the current world's clock (see Clock). With no current world it reads a
/// detached clock of the process, which only a ClockDriver moves. The time scale is per world and
/// survives scene loads.
class Time {
public:
    /// Seconds of the fixed physics step, in scaled time.
    static constexpr float FixedDeltaTime = Clock::FixedDeltaTime;

    /// The clock the facade reads: the current world's, else the detached one.
    static Clock& Current() { return s_current ? *s_current : Detached(); }

    static float TimeScale() { return Current().TimeScale(); }
    static void SetTimeScale(float scale) { Current().SetTimeScale(scale); }
    static bool IsPaused() { return Current().IsPaused(); }
    static void SetPaused(bool paused) { Current().SetPaused(paused); }
    static float DeltaTime() { return Current().DeltaTime(); }
    static float UnscaledDeltaTime() { return Current().UnscaledDeltaTime(); }
    static double ElapsedTime() { return Current().ElapsedTime(); }
    static double UnscaledTime() { return Current().UnscaledTime(); }
    static double FixedTime() { return Current().FixedTime(); }
    static std::int64_t FrameCount() { return Current().FrameCount(); }
    static float MaximumDeltaTime() { return Current().MaximumDeltaTime(); }
    static void SetMaximumDeltaTime(float seconds) { Current().SetMaximumDeltaTime(seconds); }
    static bool InFixedStep() { return Current().InFixedStep(); }

private:
    friend class World;
    static Clock& Detached();

    static inline Clock* s_current = nullptr;
};

}  // namespace Engine
