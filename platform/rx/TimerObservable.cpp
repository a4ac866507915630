/*
 * Schedules one timer per subscription; its action and the returned handle share a TimerRun.
 */
#include "platform/rx/TimerObservable.h"

#include "platform/rx/Disposable.h"

namespace Orvik::Rx {

namespace {

/// What one subscription shares between its timer action and its handle.
struct TimerRun {
    std::shared_ptr<IObserver<Unit>> observer;
    bool isDisposed = false;
};

}  // namespace

DisposableHandle TimerObservable::SubscribeCore(std::shared_ptr<IObserver<Unit>> observer) const
{
    auto run = std::make_shared<TimerRun>(TimerRun{std::move(observer)});
    DisposableHandle timer = m_scheduler->Schedule(m_seconds, [run] {
        // The local reference keeps the observer alive if it disposes its own subscription during
        // OnNext.
        std::shared_ptr<IObserver<Unit>> target = std::move(run->observer);
        run->observer.reset();
        if (!target || run->isDisposed) return;
        target->OnNext(Unit{});
        // An observer that disposed the subscription in OnNext gets no completion.
        if (!run->isDisposed) target->OnCompleted();
    });
    return Disposable::Create([run, timer]() mutable {
        run->isDisposed = true;
        run->observer.reset();
        timer.Dispose();
    });
}

}  // namespace Orvik::Rx
