#pragma once

#include "platform/rx/DisposableHandle.h"
#include "platform/rx/IDisposable.h"

#include <cstddef>
#include <vector>

namespace Orvik::Rx {

/// A group of disposables ended together. Once the group is disposed, anything added to it is
/// disposed at once. Destroying a group disposes what it still holds. Items may add to, remove from
/// or dispose the group while they are being disposed.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    /// Keeps `item` until the group is cleared or disposed; disposes it at once if the group already
    /// is disposed. Empty handles are ignored.
    void Add(DisposableHandle item);
    /// Takes `item` out of the group and disposes it; false (and nothing disposed) when the group
    /// does not hold it.
    bool Remove(const DisposableHandle& item);
    /// True when the group holds `item`.
    bool Contains(const DisposableHandle& item) const;
    /// Disposes every item, in the order they were added, and keeps the group open for new items.
    void Clear();
    /// Disposes every item in the order they were added and closes the group. Later calls do nothing.
    void Dispose() override;

    /// How many items the group holds.
    std::size_t Count() const { return m_items.size(); }
    /// True once Dispose has been called.
    bool IsDisposed() const { return m_isDisposed; }

private:
    /// Disposes all of `items`; when one throws the rest are still disposed and the first error is
    /// raised afterwards.
    static void DisposeAll(std::vector<DisposableHandle>& items);

    std::vector<DisposableHandle> m_items;
    bool m_isDisposed = false;
};

}  // namespace Orvik::Rx
