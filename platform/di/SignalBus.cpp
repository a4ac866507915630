/*
 * Finds a handler by token alone, so it searches the lists of all signal types.
 */
#include "platform/di/SignalBus.h"

#include <algorithm>

namespace Orvik::DI {

void SignalBus::Unsubscribe(std::size_t token)
{
    for (auto& [type, subscriptions] : m_signals) {
        auto it = std::find_if(subscriptions.begin(), subscriptions.end(),
                               [token](const Subscription& subscription) { return subscription.token == token; });
        if (it != subscriptions.end()) {
            // Fire iterates over its own copy, so erasing here during a Fire is harmless.
            subscriptions.erase(it);
            return;
        }
    }
}

}  // namespace Orvik::DI
