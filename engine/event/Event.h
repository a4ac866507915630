#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event/Delegate.h"

namespace Engine {

/// A multicast event, the game's `static event Action<T>`: a list of listeners called in the order they
/// were added. Main thread only.
///
/// - A listener added twice runs twice; Unsubscribe removes one equal listener, the last one added.
/// - Invoke runs over the list as it stood when the event was raised: listeners added or removed
///   meanwhile (by a listener, or by a nested Invoke) count from the next Invoke on. A listener whose
///   object has been destroyed meanwhile is skipped (see Delegate).
/// - An exception thrown by a listener ends that dispatch and reaches the caller of Invoke.
template <class... Args>
class Event {
public:
    /// What the event holds and compares.
    using Listener = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener at the end; empty delegates are ignored.
    void Subscribe(Listener listener)
    {
        if (listener) Writable().push_back(std::move(listener));
    }
    /// Adds `method` on `object`.
    template <class C, class Method>
    void Subscribe(C* object, Method method)
    {
        Subscribe(Listener(object, method));
    }

    /// Removes the last added listener equal to `listener`; does nothing if there is none.
    void Unsubscribe(const Listener& listener)
    {
        if (!m_listeners) return;
        const auto found = std::find(m_listeners->rbegin(), m_listeners->rend(), listener);
        if (found == m_listeners->rend()) return;
        const auto position = std::distance(m_listeners->begin(), found.base()) - 1;
        std::vector<Listener>& listeners = Writable();
        listeners.erase(listeners.begin() + position);
    }
    /// Removes the last added subscription of `method` on `object`.
    template <class C, class Method>
    void Unsubscribe(C* object, Method method)
    {
        Unsubscribe(Listener(object, method));
    }

    /// Same as Subscribe, in the C# spelling.
    Event& operator+=(Listener listener)
    {
        Subscribe(std::move(listener));
        return *this;
    }
    /// Same as Unsubscribe, in the C# spelling.
    Event& operator-=(const Listener& listener)
    {
        Unsubscribe(listener);
        return *this;
    }

    /// Raises the event: calls every listener of the current list, in order, with `args`.
    void Invoke(Args... args) const
    {
        const std::shared_ptr<const std::vector<Listener>> snapshot = m_listeners;
        if (!snapshot) return;
        for (const Listener& listener : *snapshot) listener(args...);
    }

    /// Listeners subscribed now (a pair added twice counts twice).
    std::size_t Count() const { return m_listeners ? m_listeners->size() : 0; }
    /// Removes every listener.
    void Clear() { m_listeners.reset(); }

private:
    // Copy on write: a dispatch in progress holds the list it started with.
    std::vector<Listener>& Writable()
    {
        if (!m_listeners)
            m_listeners = std::make_shared<std::vector<Listener>>();
        else if (m_listeners.use_count() > 1)
            m_listeners = std::make_shared<std::vector<Listener>>(*m_listeners);
        return *m_listeners;
    }

    std::shared_ptr<std::vector<Listener>> m_listeners;
};

}  // namespace Engine
