#pragma once

#include "engine/routine/CoroutineSupport.h"
#include <exception>
#include <utility>

#include "engine/routine/RoutineWait.h"

namespace Engine {

/// The return type of a routine: a C++20 coroutine that the engine steps once per frame.
///
///     Routine Blink(Light& light) { while (true) { light.Toggle(); co_await WaitForSeconds{0.5f}; } }
///     RoutineScheduler::Main().Start(this, LifeToken(), Blink(light));
///
/// The body runs at once, inside the call that creates the routine, up to its first wait; a body that
/// never waits is done when the call returns. Inside a body, co_await one of WaitForSeconds,
/// WaitForSecondsRealtime, WaitForNextFrame, WaitUntil, WaitWhile, or another Routine (the outer body
/// continues as soon as the inner one finishes, and an exception the inner one lets out is rethrown at
/// the co_await). A Routine owns its coroutine frame: destroying it destroys the frame, and with it
/// every routine it is waiting on, without resuming anything.
class Routine {
public:
    struct promise_type;
    /// The coroutine of a routine (for the scheduler; game code keeps Routine values or handles).
    using Handle = std::coroutine_handle<promise_type>;

    /// Continues the routine that awaited this one, if any, once this one finishes.
    struct FinalAwaiter {
        /// Awaiter protocol: hands control to the awaiting routine, or back to whoever resumed this one.
        bool await_ready() const noexcept { return false; }
#if ORVIK_SYMMETRIC_TRANSFER
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
#else
        void await_suspend(Handle finished) noexcept;
#endif
        void await_resume() const noexcept {}
    };

    /// Per-coroutine state: what it waits for, the routine it waits on, the one waiting on it.
    struct promise_type {
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type();

        /// Coroutine protocol: the body starts at once and keeps its frame after it ends.
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        /// What this coroutine waits for while it is the innermost suspended one.
        RoutineWait wait;
        /// The nested routine this one waits on (owned), or null.
        Handle child;
        /// The routine that waits on this one (not owned), or null.
        Handle parent;
        /// What the body let out, if it ended by an exception.
        std::exception_ptr exception;
    };

    /// Waits on a nested routine: the awaiting body continues when `inner` finishes.
    class NestedAwaiter {
    public:
        explicit NestedAwaiter(Handle inner) noexcept : m_inner(inner) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter();

        /// Awaiter protocol: goes on at once if the inner routine already ended; rethrows what it let out.
        bool await_ready() const noexcept { return !m_inner || m_inner.done(); }
        void await_suspend(Handle outer) noexcept;
        void await_resume();

    private:
        Handle m_inner;
        Handle m_outer;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when there is no coroutine (moved from) or its body has ended.
    bool IsDone() const noexcept { return !m_handle || m_handle.done(); }
    /// True while this value owns a coroutine.
    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }

    /// Gives up ownership of the coroutine; the caller must destroy it.
    Handle Release() noexcept { return std::exchange(m_handle, {}); }

    /// Awaiting a routine (only as an rvalue: `co_await Inner();` or `co_await std::move(r);`).
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(Release()); }

private:
    explicit Routine(Handle handle) noexcept : m_handle(handle) {}

    Handle m_handle;
};

}  // namespace Engine
