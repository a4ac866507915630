/*
 * Ends a group of handles together. Clear, Dispose and the destructor lead to DisposeAll, which
 * walks a list already detached from the group, so items may change the group meanwhile.
 */
#include "platform/rx/CompositeDisposable.h"

#include <algorithm>
#include <exception>

namespace Orvik::Rx {

CompositeDisposable::~CompositeDisposable()
{
    // A destructor must not throw: an error from an item is dropped here, the rest are still disposed.
    try {
        Dispose();
    } catch (...) {
    }
}

void CompositeDisposable::Add(DisposableHandle item)
{
    if (item.IsEmpty()) return;
    if (m_isDisposed) {
        item.Dispose();
        return;
    }
    m_items.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const DisposableHandle& item)
{
    if (item.IsEmpty()) return false;
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end()) return false;
    // Taken out of the list before disposal, which may itself change m_items and invalidate the
    // iterator.
    DisposableHandle removed = std::move(*found);
    m_items.erase(found);
    removed.Dispose();
    return true;
}

bool CompositeDisposable::Contains(const DisposableHandle& item) const
{
    return !item.IsEmpty() && std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

void CompositeDisposable::Clear()
{
    std::vector<DisposableHandle> items;
    items.swap(m_items);
    DisposeAll(items);
}

void CompositeDisposable::Dispose()
{
    if (m_isDisposed) return;
    // Set before Clear, so that an item added during the disposal is disposed at once, not kept.
    m_isDisposed = true;
    Clear();
}

void CompositeDisposable::DisposeAll(std::vector<DisposableHandle>& items)
{
    std::exception_ptr firstError;
    for (DisposableHandle& item : items) {
        try {
            item.Dispose();
        } catch (...) {
            // If the first and second of three items throw, the third is still disposed and the
            // first error is raised.
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace Orvik::Rx
