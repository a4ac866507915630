/*
 * Builds timer and interval observables, and the error Throw substitutes for a null one.
 */
#include "platform/rx/Observable.h"

#include "platform/rx/IntervalObservable.h"
#include "platform/rx/TimerObservable.h"

#include <stdexcept>

namespace Orvik::Rx {

std::shared_ptr<IObservable<Unit>> Observable::Timer(double seconds)
{
    // The scheduler is chosen when the observable is made, not at subscription, so later
    // subscribers still use it even if the current world has changed since.
    return Timer(seconds, TimerScheduler::Main());
}

std::shared_ptr<IObservable<Unit>> Observable::Timer(double seconds, TimerScheduler& scheduler)
{
    return std::make_shared<TimerObservable>(seconds, scheduler);
}

std::shared_ptr<IObservable<std::int64_t>> Observable::Interval(double period)
{
    return Interval(period, TimerScheduler::Main());
}

std::shared_ptr<IObservable<std::int64_t>> Observable::Interval(double period, TimerScheduler& scheduler)
{
    return std::make_shared<IntervalObservable>(period, scheduler);
}

std::exception_ptr Observable::UnknownError()
{
    return std::make_exception_ptr(std::runtime_error("observable failed without an error"));
}

}  // namespace Orvik::Rx
