#pragma once

#include "platform/rx/IDisposable.h"

#include <functional>

namespace Orvik::Rx {

/// Runs an action on its first disposal and never again, also when the action disposes it itself.
class ActionDisposable final : public IDisposable {
public:
    /// `action` may be empty; it is released once it has run.
    explicit ActionDisposable(std::function<void()> action) : m_action(std::move(action)) {}

    /// Runs the action the first time; later calls do nothing.
    void Dispose() override;
    /// True once Dispose has been called.
    bool IsDisposed() const { return m_isDisposed; }

private:
    std::function<void()> m_action;
    bool m_isDisposed = false;
};

}  // namespace Orvik::Rx
