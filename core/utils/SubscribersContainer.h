#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rx/DisposableHandle.h"
#include "platform/rx/IObservable.h"

namespace Orvik::Core::Utils {

/// Keeps reactive subscriptions grouped by a key (any object, compared by identity) so that a group can be
/// ended at once. A missing key means the container itself.
class SubscribersContainer {
public:
    /// Subscribes `callback` to `reactProp` and files the handle under `subscriptionKey`.
    template <class T>
    void Subscribe(const Rx::IObservable<T>& reactProp, std::function<void(const T&)> callback, const void* subscriptionKey = nullptr)
    {
        FixSubscriptionKey(subscriptionKey);
        ListFor(subscriptionKey);
        Rx::DisposableHandle handle = reactProp.Subscribe(std::move(callback));
        // Looked up again: a callback run during Subscribe may have added keys.
        ListFor(subscriptionKey).push_back(std::move(handle));
    }
    /// Disposes the key's handles in order and empties its list; the key stays.
    void FreeSubscribers(const void* subscriptionKey = nullptr);
    /// Disposes every handle of every key in order, then forgets all keys. A throwing disposal stops it and
    /// reaches the caller with the keys still there.
    void FreeAllSubscribers();
    /// True without keys or when every list is empty.
    bool IsEmpty() const;

private:
    void FixSubscriptionKey(const void*& subscriptionKey) const
    {
        if (!subscriptionKey) subscriptionKey = this;
    }
    std::vector<Rx::DisposableHandle>& ListFor(const void* key);

    /// Keys in the order they were first used.
    std::vector<std::pair<const void*, std::vector<Rx::DisposableHandle>>> m_subscribeMap;
};

}  // namespace Orvik::Core::Utils
