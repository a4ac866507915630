#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event/Connection.h"
#include "engine/event/Delegate.h"

namespace Engine {

template <class... Args>
class Sink;

/// A multicast event, the game's `static event Action<T>`: a list of listeners called in the order they
/// were added. Main thread only. The owner keeps the Event (private) and raises it; others get a Sink
/// (see below), which subscribes but can neither raise nor clear.
///
/// - A listener added twice runs twice; Unsubscribe removes one equal listener, the last one added.
/// - Invoke runs over the list as it stood when the event was raised: listeners added or removed
///   meanwhile (by a listener, or by a nested Invoke) count from the next Invoke on. A listener whose
///   object has been destroyed meanwhile is skipped (see Delegate).
/// - Connect adds a listener and returns a Connection that removes that very subscription when it
///   goes out of scope; DisconnectAll removes every listener of one object.
/// - An exception thrown by a listener ends that dispatch and reaches the caller of Invoke.
template <class... Args>
class Event {
public:
    /// What the event holds and compares.
    using Listener = Delegate<void(Args...)>;

    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// The subscribing side of this event; it refers to the event and may be copied freely.
    Sink<Args...> GetSink() { return Sink<Args...>(*this); }

    /// Adds a listener at the end; empty delegates are ignored.
    void Subscribe(Listener listener) { Add(std::move(listener)); }
    /// Adds `method` on `object`.
    template <class C, class Method>
    void Subscribe(C* object, Method method)
    {
        Subscribe(Listener(object, method));
    }
    /// Adds a listener and returns its scoped connection (an empty one for an empty delegate).
    Connection Connect(Listener listener)
    {
        const std::uint64_t id = Add(std::move(listener));
        if (id == 0) return {};
        return Connection(std::weak_ptr<IConnectionTarget>(m_state), id);
    }
    template <class C, class Method>
    Connection Connect(C* object, Method method)
    {
        return Connect(Listener(object, method));
    }

    /// Removes the last added listener equal to `listener`; does nothing if there is none.
    void Unsubscribe(const Listener& listener)
    {
        if (!m_state || !m_state->list) return;
        const std::vector<Entry>& list = *m_state->list;
        const auto found =
            std::find_if(list.rbegin(), list.rend(), [&](const Entry& entry) { return entry.listener == listener; });
        if (found == list.rend()) return;
        const auto position = std::distance(list.begin(), found.base()) - 1;
        std::vector<Entry>& listeners = m_state->Writable();
        listeners.erase(listeners.begin() + position);
    }
    /// Removes the last added subscription of `method` on `object`.
    template <class C, class Method>
    void Unsubscribe(C* object, Method method)
    {
        Unsubscribe(Listener(object, method));
    }
    /// Removes every listener made on `object`, whatever its method.
    template <class C>
    void DisconnectAll(const C* object)
    {
        if (!m_state || !m_state->list || !object) return;
        const void* key = Listener::OwnerKey(object);
        std::erase_if(m_state->Writable(), [key](const Entry& entry) { return entry.listener.Owner() == key; });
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
        if (!m_state) return;
        const std::shared_ptr<const std::vector<Entry>> snapshot = m_state->list;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.listener(args...);
    }

    /// Listeners subscribed now (a pair added twice counts twice).
    std::size_t Count() const { return m_state && m_state->list ? m_state->list->size() : 0; }
    /// Removes every listener; their connections read as disconnected from then on.
    void Clear() { m_state.reset(); }

private:
    struct Entry {
        Listener listener;
        std::uint64_t id;
    };
    struct State final : IConnectionTarget {
        // Copy on write: a dispatch in progress holds the list it started with.
        std::shared_ptr<std::vector<Entry>> list;
        std::uint64_t nextId = 1;

        std::vector<Entry>& Writable()
        {
            if (!list)
                list = std::make_shared<std::vector<Entry>>();
            else if (list.use_count() > 1)
                list = std::make_shared<std::vector<Entry>>(*list);
            return *list;
        }
        bool IsConnected(std::uint64_t id) const override
        {
            return list && std::any_of(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; });
        }
        void Disconnect(std::uint64_t id) override
        {
            if (!IsConnected(id)) return;
            std::erase_if(Writable(), [id](const Entry& e) { return e.id == id; });
        }
    };

    std::uint64_t Add(Listener listener)
    {
        if (!listener) return 0;
        if (!m_state) m_state = std::make_shared<State>();
        const std::uint64_t id = m_state->nextId++;
        m_state->Writable().push_back(Entry{std::move(listener), id});
        return id;
    }

    std::shared_ptr<State> m_state;
};

/// The subscribing side of an Event: what an owner hands out so that others can listen but never
/// raise or clear. Subscribe/Unsubscribe (and += / -=) work as on the event; Connect returns a scoped
/// connection. A sink refers to its event, which must outlive it (a static event and its static sink,
/// or a member event and the sink its owner returns).
template <class... Args>
class Sink {
public:
    using Listener = typename Event<Args...>::Listener;

    constexpr explicit Sink(Event<Args...>& event) : m_event(&event) {}

    void Subscribe(Listener listener) const { m_event->Subscribe(std::move(listener)); }
    template <class C, class Method>
    void Subscribe(C* object, Method method) const
    {
        m_event->Subscribe(object, method);
    }
    Connection Connect(Listener listener) const { return m_event->Connect(std::move(listener)); }
    template <class C, class Method>
    Connection Connect(C* object, Method method) const
    {
        return m_event->Connect(object, method);
    }
    void Unsubscribe(const Listener& listener) const { m_event->Unsubscribe(listener); }
    template <class C, class Method>
    void Unsubscribe(C* object, Method method) const
    {
        m_event->Unsubscribe(object, method);
    }
    template <class C>
    void DisconnectAll(const C* object) const
    {
        m_event->DisconnectAll(object);
    }
    const Sink& operator+=(Listener listener) const
    {
        Subscribe(std::move(listener));
        return *this;
    }
    const Sink& operator-=(const Listener& listener) const
    {
        Unsubscribe(listener);
        return *this;
    }
    /// Listeners subscribed now.
    std::size_t Count() const { return m_event->Count(); }

private:
    Event<Args...>* m_event;
};

}  // namespace Engine
