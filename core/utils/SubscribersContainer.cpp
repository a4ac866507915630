/*
 * Keeps handles in a flat list of key and handle-list pairs, searched linearly by pointer. Filing
 * a subscription creates a missing entry, while freeing only looks for an existing one.
 */
#include "core/utils/SubscribersContainer.h"

namespace Orvik::Core::Utils {

std::vector<Rx::DisposableHandle>& SubscribersContainer::ListFor(const void* key)
{
    for (auto& [k, list] : m_subscribeMap)
        if (k == key) return list;
    // Growing the map can move its entries, which invalidates references returned earlier.
    m_subscribeMap.emplace_back(key, std::vector<Rx::DisposableHandle>{});
    return m_subscribeMap.back().second;
}

void SubscribersContainer::FreeSubscribers(const void* subscriptionKey)
{
    FixSubscriptionKey(subscriptionKey);
    for (auto& [k, list] : m_subscribeMap) {
        if (k != subscriptionKey) continue;
        std::vector<Rx::DisposableHandle> handles;
        // Emptying the stored list first means that a subscription filed under this key during a
        // disposal is kept, not disposed with the old ones.
        handles.swap(list);
        for (auto& handle : handles) handle.Dispose();
        return;
    }
}

void SubscribersContainer::FreeAllSubscribers()
{
    for (auto& [k, list] : m_subscribeMap) {
        for (auto& handle : list) handle.Dispose();
        list.clear();
    }
    m_subscribeMap.clear();
}

bool SubscribersContainer::IsEmpty() const
{
    // Freed keys stay in the map with empty lists, so the map's own emptiness is not enough.
    for (const auto& [k, list] : m_subscribeMap)
        if (!list.empty()) return false;
    return true;
}

}  // namespace Orvik::Core::Utils
