/*
 * Moves, replaces and gives up the single owned handle.
 */
#include "platform/rx/ScopedDisposable.h"

namespace Orvik::Rx {

ScopedDisposable& ScopedDisposable::operator=(ScopedDisposable&& other)
{
    if (this != &other) Reset(other.Release());
    return *this;
}

void ScopedDisposable::Reset(DisposableHandle handle)
{
    // The new handle is stored before the old one is disposed, so code run by that Dispose already
    // finds it.
    DisposableHandle previous = std::move(m_handle);
    m_handle = std::move(handle);
    previous.Dispose();
}

DisposableHandle ScopedDisposable::Release()
{
    DisposableHandle handle = std::move(m_handle);
    m_handle.Reset();
    return handle;
}

}  // namespace Orvik::Rx
