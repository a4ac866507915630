/*
 * Marks itself disposed and detaches the action before running it, so re-entrant calls return
 * early.
 */
#include "platform/rx/ActionDisposable.h"

namespace Orvik::Rx {

void ActionDisposable::Dispose()
{
    if (m_isDisposed) return;
    m_isDisposed = true;
    std::function<void()> action = std::move(m_action);
    m_action = nullptr;
    if (action) action();
}

}  // namespace Orvik::Rx
