/*
 * Checks that observables with a fixed outcome replay it to each subscriber before Subscribe
 * returns. Recorder turns the notifications into strings, so one comparison covers content, order
 * and count. No clock or scheduler takes part, which is why the events can be compared right after
 * subscribing.
 */
#include "platform/rx/Observable.h"
#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

using Testing::Recorder;
using Events = std::vector<std::string>;

TEST(OneShotObservable, EverySubscriberGetsTheValueAndCompletionBeforeSubscribeReturns)
{
    std::shared_ptr<IObservable<bool>> result = Observable::Return(true);
    Recorder first;
    first.Watch(*result);
    EXPECT_EQ(first.events, (Events{"next:true", "completed"}));

    // A late subscriber, long after the first, is handed the same result.
    Recorder late;
    // The handle is non-empty although the sequence has already ended, so a caller can store and
    // dispose it like any other.
    DisposableHandle handle = late.Watch(*result);
    EXPECT_EQ(late.events, (Events{"next:true", "completed"}));
    EXPECT_FALSE(handle.IsEmpty());
    handle.Dispose();
}

TEST(OneShotObservable, AFailedOneShotHandsEachSubscriberTheErrorAlone)
{
    auto failed = Observable::Throw<int>(std::make_exception_ptr(std::runtime_error("no network")));
    for (int subscriber = 0; subscriber < 2; ++subscriber) {
        Recorder recorder;
        recorder.Watch(*failed);
        EXPECT_EQ(recorder.events, Events{"error:no network"});
    }

    // A null exception_ptr must still arrive as a real error, because Recorder rethrows what it is
    // handed. Only the prefix is compared, which leaves the message text open.
    Recorder nullError;
    nullError.Watch(*Observable::Throw<int>(nullptr));
    ASSERT_EQ(nullError.events.size(), 1u);
    EXPECT_EQ(nullError.events[0].rfind("error:", 0), 0u);
}

TEST(OneShotObservable, AnErrorNobodyHandlesIsRaisedToTheSubscriber)
{
    auto failed = Observable::Throw<int>(std::make_exception_ptr(std::runtime_error("no network")));
    // With no error handler given, the error leaves Subscribe itself as an exception of its own
    // type.
    EXPECT_THROW(failed->Subscribe([](int) {}), std::runtime_error);
}

TEST(OneShotObservable, AValueAndCompletionSubscriptionReceivesBoth)
{
    auto result = Observable::Return(std::string("{\"level\":3}"));
    std::string seen;
    bool completed = false;
    result->Subscribe([&](const std::string& text) { seen = text; }, [&] { completed = true; });
    EXPECT_EQ(seen, "{\"level\":3}");
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace Orvik::Rx
