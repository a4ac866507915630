#pragma once

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ObserverList.h"

#include <memory>

namespace Orvik::Rx {

/// A value that tells its observers when it changes. Subscribing hands the current value before
/// Subscribe returns, then every change in order; setting an equal value (operator==) notifies no
/// one. A change made while observers are being told of another is delivered after it (delivery
/// rules in ObserverList), so every observer ends on the latest value. Owners expose it through
/// IReadOnlyReactiveProperty. Subscriptions may outlive the property.
template <typename T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    /// Starts with a value-initialised T (false for bool).
    ReactiveProperty() = default;
    /// Starts with `value`.
    explicit ReactiveProperty(T value) : m_value(std::move(value)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    /// The current value.
    const T& Value() const override { return m_value; }
    /// Changes the value and notifies the observers; does nothing when `value` equals the current one.
    void SetValue(T value)
    {
        if (value == m_value) return;
        m_value = std::move(value);
        // The observer list copies the value it delivers, so the property may change or be destroyed
        // by an observer meanwhile.
        std::shared_ptr<ObserverList<T>> observers = m_observers;
        observers->Next(m_value);
    }

    /// True while at least one subscription is live.
    bool HasObservers() const { return m_observers->HasObservers(); }

protected:
    DisposableHandle SubscribeCore(std::shared_ptr<IObserver<T>> observer) const override
    {
        std::shared_ptr<ObserverList<T>> observers = m_observers;
        return observers->AddWithCurrent(std::move(observer), m_value);
    }

private:
    T m_value{};
    std::shared_ptr<ObserverList<T>> m_observers = ObserverList<T>::Create();
};

}  // namespace Orvik::Rx
