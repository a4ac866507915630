#pragma once

#include <functional>
#include <utility>

#include "engine/routine/Routine.h"

namespace Engine {

/// `co_await WaitUntil{[&] { return done; }};` goes on at once when the predicate already holds;
/// otherwise asks it once per frame, from the next frame on, and resumes in the first Tick where it
/// returns true. The predicate must stay callable while the routine waits; what it throws stops the routine.
struct WaitUntil {
    /// Called on the main thread, once at the co_await and then once per Tick.
    std::function<bool()> predicate;

    /// Awaiter protocol: records the wait on the routine that suspends.
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle routine) { routine.promise().wait = RoutineWait::Condition(std::move(predicate), true); }
    void await_resume() const noexcept {}
};

}  // namespace Engine
