#pragma once

#include "platform/rx/IObservable.h"
#include "platform/rx/OneShotObservable.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/rx/Unit.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace Orvik::Rx {

/// Makers of the common observables.
class Observable {
public:
    Observable() = delete;

    /// A one-shot of `value`: every subscriber, also a late one, receives it and then completion
    /// before Subscribe returns.
    template <typename T>
    static std::shared_ptr<IObservable<T>> Return(T value)
    {
        return std::make_shared<OneShotObservable<T>>(std::move(value));
    }

    /// A failed one-shot: every subscriber receives `error` before Subscribe returns. A null error
    /// is replaced by a std::runtime_error, so that subscribers always get a failure to look at.
    template <typename T>
    static std::shared_ptr<IObservable<T>> Throw(std::exception_ptr error)
    {
        if (!error) error = UnknownError();
        return std::make_shared<OneShotObservable<T>>(typename OneShotObservable<T>::Failure{std::move(error)});
    }

    /// A one-shot timer of `seconds` of scaled game time on the main scheduler (see TimerObservable).
    static std::shared_ptr<IObservable<Unit>> Timer(double seconds);
    /// The same on `scheduler`, which must outlive the subscriptions.
    static std::shared_ptr<IObservable<Unit>> Timer(double seconds, TimerScheduler& scheduler);
    /// A periodic timer of `period` seconds of scaled game time on the main scheduler (see
    /// IntervalObservable).
    static std::shared_ptr<IObservable<std::int64_t>> Interval(double period);
    /// The same on `scheduler`, which must outlive the subscriptions.
    static std::shared_ptr<IObservable<std::int64_t>> Interval(double period, TimerScheduler& scheduler);

private:
    static std::exception_ptr UnknownError();
};

}  // namespace Orvik::Rx
