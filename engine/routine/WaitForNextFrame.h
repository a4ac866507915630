#pragma once

#include "engine/routine/Routine.h"

namespace Engine {

/// `co_await WaitForNextFrame{};` resumes in the scheduler's Tick of the next frame, whatever the time scale.
struct WaitForNextFrame {
    /// Awaiter protocol: records the wait on the routine that suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const { routine.promise().wait = RoutineWait::NextFrame(); }
    void await_resume() const noexcept {}
};

}  // namespace Engine
