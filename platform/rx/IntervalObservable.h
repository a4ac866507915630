#pragma once

#include "platform/rx/IObservable.h"
#include "platform/rx/TimerScheduler.h"

#include <cstdint>

namespace Orvik::Rx {

/// A periodic timer as an observable: each subscription starts its own timer and receives 0, 1, 2,
/// ... once per period of scaled time (at most once per frame, see SchedulePeriodic) until it is
/// disposed; it never completes. Made by Observable::Interval.
class IntervalObservable final : public IObservable<std::int64_t> {
public:
    /// A period of `period` seconds of scaled time on `scheduler`, which must outlive the subscriptions.
    IntervalObservable(double period, TimerScheduler& scheduler) : m_period(period), m_scheduler(&scheduler) {}

    /// The period in seconds of scaled time.
    double Period() const { return m_period; }

protected:
    DisposableHandle SubscribeCore(std::shared_ptr<IObserver<std::int64_t>> observer) const override;

private:
    double m_period;
    TimerScheduler* m_scheduler;
};

}  // namespace Orvik::Rx
