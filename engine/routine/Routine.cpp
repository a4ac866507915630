#include "engine/routine/Routine.h"

namespace Engine {

#if ORVIK_SYMMETRIC_TRANSFER
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    if (Handle parent = finished.promise().parent) return parent;
    return std::noop_coroutine();
}
#else
void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    // Without tail calls the awaiting routine resumes one frame deeper; chains of nested routines
    // are short, so the stack stays small.
    if (Handle parent = finished.promise().parent) parent.resume();
}
#endif

Routine::promise_type::~promise_type()
{
    if (child) child.destroy();
}

Routine::NestedAwaiter::~NestedAwaiter()
{
    if (m_inner) m_inner.destroy();
}

void Routine::NestedAwaiter::await_suspend(Handle outer) noexcept
{
    // The outer promise takes ownership, so destroying the outer frame always destroys the inner one.
    m_outer = outer;
    m_inner.promise().parent = outer;
    outer.promise().child = std::exchange(m_inner, {});
}

void Routine::NestedAwaiter::await_resume()
{
    Handle inner = std::exchange(m_inner, {});
    if (!inner && m_outer) inner = std::exchange(m_outer.promise().child, {});
    if (!inner) return;
    std::exception_ptr failure = inner.promise().exception;
    inner.destroy();
    if (failure) std::rethrow_exception(failure);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle) m_handle.destroy();
}

}  // namespace Engine
