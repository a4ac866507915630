#pragma once

#include "engine/routine/Routine.h"

namespace Engine {

/// `co_await WaitForSecondsRealtime{t};` like WaitForSeconds but on unscaled time, so it also ends
/// while the time scale is 0.
struct WaitForSecondsRealtime {
    /// Seconds of unscaled time; values below 0 count as 0.
    float seconds = 0.0f;

    /// Awaiter protocol: records the wait on the routine that suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { routine.promise().wait = RoutineWait::RealtimeSeconds(seconds); }
    void await_resume() const noexcept {}
};

}  // namespace Engine
