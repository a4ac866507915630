/*
 * Covers a subject's delivery rules, mostly for callbacks that act on the subject while it is
 * notifying. Observers are called in subscription order, a value raised from a callback waits for
 * the current one to finish, and a disposal takes effect at once. The first ending is final and is
 * replayed to late subscribers. The last tests deal with lifetime: a destroyed subject, a throwing
 * observer and the release of callbacks.
 */
#include "platform/rx/Subject.h"
#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

using Testing::Recorder;
using Events = std::vector<std::string>;

TEST(Subject, DeliversToTheCurrentObserversInSubscriptionOrderUntilTheyDispose)
{
    Subject<int> subject;
    Recorder log;
    DisposableHandle a = log.Watch(subject, "a");
    // The handle is dropped here, yet b keeps receiving: dropping a handle does not unsubscribe.
    log.Watch(subject, "b");
    subject.OnNext(1);
    a.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(log.events, (Events{"a next:1", "b next:1", "b next:2"}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST(Subject, ObserversMayDisposeThemselvesOrOthersInsideANotification)
{
    Subject<int> subject;
    Recorder log;
    DisposableHandle self;
    DisposableHandle later;
    // The first observer removes itself and the one next in line. later must not get even the
    // value being delivered, while last must not be skipped because the list changed under the
    // loop.
    self = subject.Subscribe([&](int value) {
        log.events.push_back("self " + std::to_string(value));
        self.Dispose();
        later.Dispose();
    });
    later = log.Watch(subject, "later");
    log.Watch(subject, "last");

    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log.events, (Events{"self 1", "last next:1", "last next:2"}));
}

TEST(Subject, AValueRaisedInsideANotificationReachesEveryoneAfterTheCurrentOne)
{
    Subject<int> subject;
    Recorder log;
    // The nested OnNext(2) returns before anyone has heard 2. It is delivered after b has received
    // 1, so both observers see 1 and then 2.
    subject.Subscribe([&](int value) {
        log.events.push_back("a next:" + std::to_string(value));
        if (value == 1) subject.OnNext(2);
    });
    log.Watch(subject, "b");
    subject.OnNext(1);
    EXPECT_EQ(log.events, (Events{"a next:1", "b next:1", "a next:2", "b next:2"}));
}

TEST(Subject, AnObserverSubscribedInsideANotificationStartsWithTheNextValue)
{
    Subject<int> subject;
    Recorder log;
    DisposableHandle inner;
    subject.Subscribe([&](int) {
        // The check keeps this to one subscription, made during value 1. Unlike a property, a
        // subject has no current value to hand over, so inner starts with 2.
        if (inner.IsEmpty()) inner = log.Watch(subject, "inner");
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log.events, Events{"inner next:2"});
}

TEST(Subject, AfterItsEndingValuesAreIgnoredAndLateSubscribersGetTheEndingAtOnce)
{
    Subject<int> completed;
    Recorder log;
    log.Watch(completed, "early");
    // The first ending wins: the value 5 and the error that follow are dropped, and the late
    // subscriber gets the completion, not the error.
    completed.OnCompleted();
    completed.OnNext(5);
    completed.OnError(std::make_exception_ptr(std::runtime_error("late")));
    log.Watch(completed, "late");
    EXPECT_EQ(log.events, (Events{"early completed", "late completed"}));
    EXPECT_FALSE(completed.HasObservers());

    Subject<int> failed;
    Recorder failures;
    failures.Watch(failed, "early");
    failed.OnError(std::make_exception_ptr(std::runtime_error("broken")));
    failures.Watch(failed, "late");
    EXPECT_EQ(failures.events, (Events{"early error:broken", "late error:broken"}));
}

TEST(Subject, SubscriptionsOutliveTheSubjectAndItMayBeDestroyedByItsOwnObserver)
{
    DisposableHandle orphan;
    {
        Subject<int> subject;
        orphan = subject.Subscribe([](int) {});
    }
    // The subject is already gone, so disposing must not reach into it.
    orphan.Dispose();

    auto owned = std::make_unique<Subject<int>>();
    Recorder log;
    // The observer destroys the subject while OnNext is still running on it. second must still get
    // 1, so the delivery cannot depend on the subject object staying alive.
    owned->Subscribe([&](int) { owned.reset(); });
    log.Watch(*owned, "second");
    owned->OnNext(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(log.events, Events{"second next:1"});
}

TEST(Subject, AnObserverThatThrowsLeavesTheSubjectWorking)
{
    Subject<int> subject;
    Recorder log;
    subject.Subscribe([](int value) {
        if (value == 1) throw std::runtime_error("observer failed");
    });
    log.Watch(subject, "b");
    // The exception ends the delivery of 1 before b is reached, so b misses that value. The
    // subject must not stay stuck as if it were still delivering, or 2 would never arrive.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    subject.OnNext(2);
    EXPECT_EQ(log.events, Events{"b next:2"});
}

TEST(Subject, DisposedSubscriptionsDoNotPileUp)
{
    Subject<int> subject;
    for (int i = 0; i < 1000; ++i) subject.Subscribe([](int) {}).Dispose();
    EXPECT_FALSE(subject.HasObservers());

    // The local payload pointer ends with the block, so the weak pointer can stay alive only
    // through the copy captured by the callback. Expiry proves that disposing released the
    // callback.
    std::weak_ptr<int> capture;
    {
        auto payload = std::make_shared<int>(7);
        capture = payload;
        DisposableHandle handle = subject.Subscribe([payload](int) {});
        handle.Dispose();
    }
    EXPECT_TRUE(capture.expired()) << "a disposed subscription keeps its callback alive";
}

}  // namespace
}  // namespace Orvik::Rx
