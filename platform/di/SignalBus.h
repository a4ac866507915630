#pragma once

#include <cstddef>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/ContentReport.h"
#include "platform/di/InjectionError.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

/// The container's publish/subscribe facility. A signal is any copyable type; it must be declared before
/// anyone subscribes to it or fires it. Handlers run in subscription order, over the list as it stood when
/// the signal was fired. Main thread only.
class SignalBus {
public:
    /// Makes TSignal known to the bus; declaring it again does nothing.
    template <class TSignal>
    void DeclareSignal()
    {
        m_signals.try_emplace(typeid(TSignal));
    }

    /// True when TSignal has been declared.
    template <class TSignal>
    bool IsDeclared() const
    {
        return m_signals.contains(typeid(TSignal));
    }

    /// Adds a handler of TSignal and returns the token that removes it. Throws when TSignal is undeclared.
    template <class TSignal>
    std::size_t Subscribe(std::function<void(const TSignal&)> handler)
    {
        std::size_t token = m_nextToken++;
        Subscriptions<TSignal>().push_back(
            {token, [handler = std::move(handler)](const void* signal) { handler(*static_cast<const TSignal*>(signal)); }});
        return token;
    }

    /// Removes the handler of `token`; an unknown token does nothing.
    void Unsubscribe(std::size_t token);

    /// Calls every handler of TSignal with `signal`. Throws when TSignal is undeclared.
    template <class TSignal>
    void Fire(const TSignal& signal)
    {
        std::vector<Subscription> snapshot = Subscriptions<TSignal>();
        for (const Subscription& subscription : snapshot) subscription.handler(&signal);
    }

private:
    struct Subscription {
        std::size_t token;
        std::function<void(const void*)> handler;
    };

    template <class TSignal>
    std::vector<Subscription>& Subscriptions()
    {
        auto it = m_signals.find(typeid(TSignal));
        if (it == m_signals.end()) InjectionError::Raise(Engine::ContentText("Signal {} was not declared", TypeName<TSignal>()));
        return it->second;
    }

    std::unordered_map<std::type_index, std::vector<Subscription>> m_signals;
    std::size_t m_nextToken = 1;
};

}  // namespace Orvik::DI
