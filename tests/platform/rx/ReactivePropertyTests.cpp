/*
 * Pins down how a property hands its value to observers: the current value on subscribing, then
 * real changes only. Later tests write, subscribe, throw and dispose from inside callbacks. A
 * nested write changes the stored value at once, but its delivery waits until the running one has
 * reached the other observers, and the exact event lists prove that order.
 */
#include "platform/rx/ReactiveProperty.h"
#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

using Testing::Recorder;
using Events = std::vector<std::string>;

/// An owner that writes its flag and hands out the read-only view, as services do.
class FlagOwner {
public:
    const IReadOnlyReactiveProperty<bool>& IsReady() const { return m_isReady; }
    void SetReady(bool ready) { m_isReady.SetValue(ready); }

private:
    ReactiveProperty<bool> m_isReady{false};
};

TEST(ReactiveProperty, SubscribingHandsTheCurrentValueThenEveryChangeButNotRepeats)
{
    FlagOwner owner;
    Recorder log;
    DisposableHandle handle = log.Watch(owner.IsReady());
    EXPECT_EQ(log.events, Events{"next:false"});

    // Four writes give two events: false over false and the second true change nothing, so they
    // are dropped.
    owner.SetReady(false);
    owner.SetReady(true);
    owner.SetReady(true);
    owner.SetReady(false);
    EXPECT_EQ(log.events, (Events{"next:false", "next:true", "next:false"}));
    EXPECT_FALSE(owner.IsReady().Value());

    handle.Dispose();
    owner.SetReady(true);
    EXPECT_EQ(log.events.size(), 3u);

    Recorder late;
    // A late observer gets the current value alone, not the history. The write of true after the
    // dispose was stored even though nobody was listening.
    late.Watch(owner.IsReady());
    EXPECT_EQ(late.events, Events{"next:true"});
}

TEST(ReactiveProperty, StartsValueInitialisedOrWithTheGivenValue)
{
    EXPECT_FALSE(ReactiveProperty<bool>().Value());
    EXPECT_TRUE(ReactiveProperty<bool>(true).Value());
    EXPECT_EQ(ReactiveProperty<std::string>("idle").Value(), "idle");
}

TEST(ReactiveProperty, AChangeMadeInsideANotificationReachesEveryObserverInOrder)
{
    ReactiveProperty<int> level(0);
    Recorder log;
    // On 1, this observer writes 2 before b has heard 1. Delivering 2 straight away would give b
    // the order 2, 1 and leave it holding a stale value.
    level.Subscribe([&](int value) {
        log.events.push_back("a next:" + std::to_string(value));
        if (value == 1) level.SetValue(2);
    });
    log.Watch(level, "b");
    level.SetValue(1);
    EXPECT_EQ(log.events, (Events{"a next:0", "b next:0", "a next:1", "b next:1", "a next:2", "b next:2"}));
    EXPECT_EQ(level.Value(), 2);
}

TEST(ReactiveProperty, AnObserverSubscribedInsideANotificationGetsTheLatestValueOnce)
{
    ReactiveProperty<int> level(0);
    Recorder log;
    DisposableHandle inner;
    level.Subscribe([&](int value) {
        if (value != 1) return;
        level.SetValue(2);                   // queued behind the delivery of 1
        inner = log.Watch(level, "inner");  // handed 2 now, and not again
    });
    // While 1 is delivered, the callback stores 2 and then subscribes inner, which is handed 2.
    // The queued delivery of 2 must skip inner, or it would hear 2 twice; 3 then reaches it
    // normally.
    level.SetValue(1);
    level.SetValue(3);
    EXPECT_EQ(log.events, (Events{"inner next:2", "inner next:3"}));
}

TEST(ReactiveProperty, AnObserverThatChangesTheValueOnItsFirstCallHearsTheChangeAfterwards)
{
    ReactiveProperty<bool> flag(false);
    Recorder log;
    log.Watch(flag, "other");
    // The write happens while Subscribe is still running. This observer must already count as
    // subscribed by then, or it would miss its own change to true.
    flag.Subscribe([&](bool value) {
        log.events.push_back(std::string("self next:") + (value ? "true" : "false"));
        if (!value) flag.SetValue(true);
    });
    EXPECT_EQ(log.events, (Events{"other next:false", "self next:false", "other next:true", "self next:true"}));
}

TEST(ReactiveProperty, AnObserverThatThrowsOnItsFirstCallIsNotLeftSubscribed)
{
    ReactiveProperty<bool> flag(false);
    int calls = 0;
    auto failing = [&](bool) {
        ++calls;
        throw std::runtime_error("observer failed");
    };
    EXPECT_THROW(flag.Subscribe(failing), std::runtime_error);
    // The caller never received a handle, so it could not remove the observer itself.
    EXPECT_FALSE(flag.HasObservers());
    flag.SetValue(true);
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveProperty, AnObserverDisposingItselfInsideANotificationIsSafe)
{
    ReactiveProperty<bool> flag(false);
    Recorder log;
    DisposableHandle once;
    once = flag.Subscribe([&](bool value) {
        // The first call, with false, comes before Subscribe has returned, when the handle is
        // still empty. Returning early leaves the dispose for the call with true.
        if (!value) return;
        log.events.push_back("once");
        once.Dispose();
    });
    log.Watch(flag, "b");
    flag.SetValue(true);
    flag.SetValue(false);
    flag.SetValue(true);
    EXPECT_EQ(log.events, (Events{"b next:false", "once", "b next:true", "b next:false", "b next:true"}));
    EXPECT_TRUE(flag.HasObservers());
}

}  // namespace
}  // namespace Orvik::Rx
