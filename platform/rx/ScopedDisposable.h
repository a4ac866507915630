#pragma once

#include "platform/rx/DisposableHandle.h"

namespace Orvik::Rx {

/// Owns one handle and disposes it when the scope ends: the move-only way to tie a subscription or
/// a timer to the lifetime of its holder.
class ScopedDisposable {
public:
    ScopedDisposable() = default;
    /// Takes ownership of `handle`.
    ScopedDisposable(DisposableHandle handle) : m_handle(std::move(handle)) {}
    ~ScopedDisposable() { m_handle.Dispose(); }
    ScopedDisposable(ScopedDisposable&& other) noexcept : m_handle(std::move(other.m_handle)) { other.m_handle.Reset(); }
    ScopedDisposable& operator=(ScopedDisposable&& other);
    ScopedDisposable(const ScopedDisposable&) = delete;
    ScopedDisposable& operator=(const ScopedDisposable&) = delete;

    /// Disposes the handle held so far and takes `handle` in its place.
    void Reset(DisposableHandle handle = {});
    /// Gives up ownership without disposing; returns the handle.
    DisposableHandle Release();
    /// True when a handle is held.
    bool IsEmpty() const { return m_handle.IsEmpty(); }

private:
    DisposableHandle m_handle;
};

}  // namespace Orvik::Rx
