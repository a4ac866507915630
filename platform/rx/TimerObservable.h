#pragma once

#include "platform/rx/IObservable.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/rx/Unit.h"

namespace Orvik::Rx {

/// A one-shot timer as an observable: each subscription starts its own timer, which, once the time
/// has passed, delivers one Unit and then completion. Disposing the subscription before that
/// cancels the timer. Made by Observable::Timer.
class TimerObservable final : public IObservable<Unit> {
public:
    /// A timer of `seconds` of scaled time on `scheduler`, which must outlive the subscriptions.
    TimerObservable(double seconds, TimerScheduler& scheduler) : m_seconds(seconds), m_scheduler(&scheduler) {}

    /// The duration in seconds of scaled time.
    double Seconds() const { return m_seconds; }

protected:
    DisposableHandle SubscribeCore(std::shared_ptr<IObserver<Unit>> observer) const override;

private:
    double m_seconds;
    TimerScheduler* m_scheduler;
};

}  // namespace Orvik::Rx
