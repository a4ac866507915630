#pragma once

#include "platform/rx/IObservable.h"
#include "platform/rx/IObserver.h"
#include "platform/rx/ObserverList.h"

#include <exception>
#include <memory>

namespace Orvik::Rx {

/// A hot source that passes on what it is told: every OnNext reaches the observers subscribed at
/// that moment (delivery rules in ObserverList). After OnError or OnCompleted it ignores values and
/// hands the ending to later subscribers at once. Subscriptions may outlive the subject.
template <typename T>
class Subject final : public IObservable<T>, public IObserver<T> {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Sends `value` to the current observers.
    void OnNext(const T& value) override { m_observers->Next(value); }
    /// Ends the sequence with `error`.
    void OnError(const std::exception_ptr& error) override { m_observers->Error(error); }
    /// Ends the sequence.
    void OnCompleted() override { m_observers->Completed(); }

    /// True while at least one subscription is live.
    bool HasObservers() const { return m_observers->HasObservers(); }
    /// True once the sequence has ended.
    bool IsStopped() const { return m_observers->IsStopped(); }

protected:
    DisposableHandle SubscribeCore(std::shared_ptr<IObserver<T>> observer) const override
    {
        return m_observers->Add(std::move(observer));
    }

private:
    std::shared_ptr<ObserverList<T>> m_observers = ObserverList<T>::Create();
};

}  // namespace Orvik::Rx
