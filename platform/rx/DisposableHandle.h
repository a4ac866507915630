#pragma once

#include "platform/rx/IDisposable.h"

#include <concepts>
#include <memory>

namespace Orvik::Rx {

class CompositeDisposable;

/// A shared handle to a disposable, as returned by Subscribe and by the timer scheduler. Copies refer
/// to the same target. Dropping a handle does not dispose its target: a subscription or timer whose
/// handle is not kept runs to its end (use ScopedDisposable to tie it to a scope).
class DisposableHandle {
public:
    /// An empty handle; disposing it does nothing.
    DisposableHandle() = default;
    /// Refers to `target`; a null target gives an empty handle.
    template <std::derived_from<IDisposable> T>
    DisposableHandle(std::shared_ptr<T> target) : m_target(std::move(target)) {}

    /// Disposes the target, if any, and empties this handle. Other copies still refer to the
    /// disposed target, whose later disposals do nothing.
    void Dispose();
    /// Empties this handle without disposing the target.
    void Reset() { m_target.reset(); }
    /// True when the handle refers to no target.
    bool IsEmpty() const { return m_target == nullptr; }
    explicit operator bool() const { return m_target != nullptr; }
    /// Adds this handle to `composite` (disposed at once if the composite is disposed); returns it.
    const DisposableHandle& AddTo(CompositeDisposable& composite) const;

    /// Handles are equal when they refer to the same target.
    friend bool operator==(const DisposableHandle& a, const DisposableHandle& b) { return a.m_target == b.m_target; }

private:
    std::shared_ptr<IDisposable> m_target;
};

}  // namespace Orvik::Rx
