#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/DisposableHandle.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IObserver.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orvik::Rx {

/// The observers of a hot source (Subject, ReactiveProperty) and the delivery of its notifications.
///
/// Delivery rules, which keep every observer's view consistent however observers react:
/// - observers are called in subscription order;
/// - a notification reaches the observers subscribed when it was raised, minus those disposed
///   before their turn; an observer subscribed during a delivery does not receive it;
/// - a notification raised during a delivery is queued and delivered after the current one, so
///   every observer sees the notifications in the order they were raised and no observer is called
///   while one of its own calls is still running;
/// - after an error or completion the list is closed: later values are ignored, and an observer
///   that subscribes then receives the ending at once.
/// An error raised by an observer reaches the code that raised the notification; the notifications
/// queued behind it are dropped. Always owned by a shared_ptr (see Create); subscription handles may
/// outlive it.
template <typename T>
class ObserverList final : public std::enable_shared_from_this<ObserverList<T>> {
    struct Token {};

public:
    /// Use Create.
    explicit ObserverList(Token) {}
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    /// A new, open list.
    static std::shared_ptr<ObserverList> Create() { return std::make_shared<ObserverList>(Token{}); }

    /// Adds `observer` (not null) and returns its subscription; on a closed list, hands it the ending.
    DisposableHandle Add(std::shared_ptr<IObserver<T>> observer)
    {
        if (m_isStopped) {
            if (m_error) {
                observer->OnError(m_error);
            } else {
                observer->OnCompleted();
            }
            return Disposable::Empty();
        }
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), m_nextSequence});
        m_entries.push_back(entry);
        return DisposableHandle(std::make_shared<Subscription>(this->weak_from_this(), entry));
    }

    /// Adds `observer` and hands it `current` before returning. Notifications raised meanwhile, also
    /// by the observer itself, reach it after `current`. If the observer raises an error out of that
    /// call, the subscription is ended and the error passed on.
    DisposableHandle AddWithCurrent(std::shared_ptr<IObserver<T>> observer, T current)
    {
        std::shared_ptr<IObserver<T>> first = observer;
        DisposableHandle handle = Add(std::move(observer));
        if (m_isStopped) return handle;
        try {
            if (m_isDelivering) {
                first->OnNext(current);
            } else {
                Deliver([&] { first->OnNext(current); });
            }
        } catch (...) {
            handle.Dispose();
            throw;
        }
        return handle;
    }

    /// Delivers `value` to the observers (queued when a delivery is running).
    void Next(const T& value) { Raise(Pending{Kind::Next, value, nullptr, 0}); }
    /// Ends the sequence with `error` for every observer.
    void Error(std::exception_ptr error) { Raise(Pending{Kind::Error, std::nullopt, std::move(error), 0}); }
    /// Ends the sequence normally for every observer.
    void Completed() { Raise(Pending{Kind::Completed, std::nullopt, nullptr, 0}); }

    /// True while at least one subscription is live.
    bool HasObservers() const { return m_entries.size() > m_inactive; }
    /// True once an error or completion has been raised.
    bool IsStopped() const { return m_isStopped; }

private:
    enum class Kind { Next, Error, Completed };

    struct Entry {
        std::shared_ptr<IObserver<T>> observer;  // null once the subscription is disposed
        std::uint64_t since = 0;                 // first notification number it receives
    };

    struct Pending {
        Kind kind;
        std::optional<T> value;
        std::exception_ptr error;
        std::uint64_t sequence;
    };

    class Subscription final : public IDisposable {
    public:
        Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<Entry> entry)
            : m_list(std::move(list)), m_entry(std::move(entry))
        {
        }
        void Dispose() override
        {
            std::shared_ptr<Entry> entry = m_entry.lock();
            m_entry.reset();
            if (!entry || !entry->observer) return;
            // A delivery in progress holds its own reference to the observer, so it may be running.
            std::shared_ptr<IObserver<T>> observer = std::move(entry->observer);
            entry->observer.reset();
            if (std::shared_ptr<ObserverList> list = m_list.lock()) list->OnEntryDisposed();
        }

    private:
        std::weak_ptr<ObserverList> m_list;
        std::weak_ptr<Entry> m_entry;
    };

    void Raise(Pending notification)
    {
        if (m_isStopped) return;
        if (notification.kind != Kind::Next) {
            m_isStopped = true;
            m_error = notification.error;
        }
        notification.sequence = m_nextSequence++;
        m_pending.push_back(std::move(notification));
        if (!m_isDelivering) Deliver([] {});
    }

    /// Runs `first`, then delivers the queue until it is empty, with the list marked as delivering.
    template <typename First>
    void Deliver(First&& first)
    {
        // Keeps the list alive if an observer destroys its owner during the delivery.
        std::shared_ptr<ObserverList> self = this->shared_from_this();
        m_isDelivering = true;
        struct DeliveryScope {
            ObserverList& list;
            int uncaught = std::uncaught_exceptions();
            ~DeliveryScope()
            {
                list.m_isDelivering = false;
                if (std::uncaught_exceptions() > uncaught) list.AbandonDelivery();
                list.Compact();
            }
        } scope{*this};

        first();
        while (!m_pending.empty()) {
            Pending current = std::move(m_pending.front());
            m_pending.pop_front();
            if (current.kind == Kind::Next) {
                DeliverNext(current);
            } else {
                DeliverEnding(current);
            }
        }
    }

    void DeliverNext(const Pending& current)
    {
        // Indexes, not iterators: observers may subscribe (append) while this runs.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = *m_entries[i];
            if (!entry.observer || entry.since > current.sequence) continue;
            std::shared_ptr<IObserver<T>> observer = entry.observer;
            observer->OnNext(*current.value);
        }
    }

    void DeliverEnding(const Pending& current)
    {
        // The list is emptied before anyone hears the ending, so a failure while it is delivered
        // cannot leave stale subscriptions behind.
        std::vector<std::shared_ptr<Entry>> entries;
        entries.swap(m_entries);
        m_inactive = 0;
        for (const std::shared_ptr<Entry>& entry : entries) {
            if (!entry->observer || entry->since > current.sequence) continue;
            std::shared_ptr<IObserver<T>> observer = std::move(entry->observer);
            entry->observer.reset();
            if (current.kind == Kind::Error) {
                observer->OnError(current.error);
            } else {
                observer->OnCompleted();
            }
        }
    }

    /// An observer raised an error out of a delivery: what was queued behind it is dropped, and a
    /// list that has ended lets go of its observers, so nothing stays half-delivered.
    void AbandonDelivery()
    {
        m_pending.clear();
        if (!m_isStopped) return;
        for (const std::shared_ptr<Entry>& entry : m_entries) entry->observer.reset();
        m_entries.clear();
        m_inactive = 0;
    }

    void OnEntryDisposed()
    {
        ++m_inactive;
        Compact();
    }

    /// Drops disposed entries once they make up half of the list (never during a delivery).
    void Compact()
    {
        if (m_isDelivering || m_inactive == 0 || m_inactive * 2 < m_entries.size()) return;
        std::erase_if(m_entries, [](const std::shared_ptr<Entry>& entry) { return entry->observer == nullptr; });
        m_inactive = 0;
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::deque<Pending> m_pending;
    std::uint64_t m_nextSequence = 0;
    std::size_t m_inactive = 0;
    bool m_isDelivering = false;
    bool m_isStopped = false;
    std::exception_ptr m_error;
};

}  // namespace Orvik::Rx
