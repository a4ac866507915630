#pragma once

#include "engine/routine/Routine.h"

namespace Engine {

/// `co_await WaitForSeconds{t};` resumes on the first later frame whose Time::ElapsedTime() is at least
/// the current frame's time plus `t` seconds of scaled time; never in this frame (a wait of 0 resumes
/// next frame) and never while the time scale stays 0.
struct WaitForSeconds {
    /// Seconds of scaled game time; values below 0 count as 0.
    float seconds = 0.0f;

    /// Awaiter protocol: records the wait on the routine that suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { routine.promise().wait = RoutineWait::ScaledSeconds(seconds); }
    void await_resume() const noexcept {}
};

}  // namespace Engine
