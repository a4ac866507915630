#include "platform/rx/IntervalObservable.h"

#include "platform/rx/Disposable.h"

namespace Orvik::Rx {

namespace {

/// What one subscription shares between its timer action and its handle.
struct IntervalRun {
    std::shared_ptr<IObserver<std::int64_t>> observer;
    std::int64_t count = 0;
};

}  // namespace

DisposableHandle IntervalObservable::SubscribeCore(std::shared_ptr<IObserver<std::int64_t>> observer) const
{
    auto run = std::make_shared<IntervalRun>(IntervalRun{std::move(observer)});
    DisposableHandle timer = m_scheduler->SchedulePeriodic(m_period, [run] {
        // Held for the call: the observer may dispose its own subscription.
        std::shared_ptr<IObserver<std::int64_t>> target = run->observer;
        if (target) target->OnNext(run->count++);
    });
    return Disposable::Create([run, timer]() mutable {
        run->observer.reset();
        timer.Dispose();
    });
}

}  // namespace Orvik::Rx
