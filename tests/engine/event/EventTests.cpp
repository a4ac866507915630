/*
 * Checks in which order an event calls its listeners and what happens when the list changes, a
 * listener throws or a listener expires in the middle of a dispatch. The fixture holds one event
 * and three listeners that write to one shared list, so the list shows the order across objects. A
 * listener's action is the hook through which a test acts from inside Invoke. The rule behind most
 * of these tests is that a dispatch runs over the listeners present when it began, and changes
 * count from the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/event/Event.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

/// Records "<name> <value>" and runs an optional action on each call.
struct Listener : Object {
    Strings* calls = nullptr;
    std::string name;
    std::function<void()> action;

    Listener(Strings* calls, std::string name) : calls(calls), name(std::move(name)) {}
    void OnValue(int value)
    {
        calls->push_back(name + " " + std::to_string(value));
        // The action runs after the record is written, so entries it causes come behind this one:
        // in the nested test "a 1" stands before "a 2".
        if (action) action();
    }
    void OnOther(int value) { calls->push_back(name + " other " + std::to_string(value)); }
    void Destroy() { ExpireHandles(); }
};

Strings g_freeCalls;
void RecordFree(int value) { g_freeCalls.push_back("free " + std::to_string(value)); }

class EventTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, but the global list is shared between them and must be emptied
    // here.
    void SetUp() override { g_freeCalls.clear(); }

    Event<int> event;
    // The listeners keep the address of this list, so it is declared before them and destroyed
    // after them.
    Strings calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Listener c{&calls, "c"};
};

TEST_F(EventTest, InvokeCallsListenersInSubscriptionOrder)
{
    event.Subscribe(&a, &Listener::OnValue);
    event += &RecordFree;
    event += Event<int>::Listener(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnOther);

    event.Invoke(7);
    EXPECT_EQ(calls, (Strings{"a 7", "b 7", "a other 7"}));
    EXPECT_EQ(g_freeCalls, Strings{"free 7"});
    EXPECT_EQ(event.Count(), 4u);
}

TEST_F(EventTest, PairAddedTwiceRunsTwiceAndUnsubscribeRemovesTheLastOneAdded)
{
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(calls, (Strings{"a 1", "b 1", "a 1"}));

    calls.clear();
    // The list is a, b, a at this point. Removing the first entry would leave b, a; the expected
    // "a 2", "b 2" shows that the last one went.
    event -= Event<int>::Listener(&a, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(calls, (Strings{"a 2", "b 2"}));

    calls.clear();
    event.Unsubscribe(&a, &Listener::OnOther);  // never added: nothing changes
    event.Unsubscribe(&c, &Listener::OnValue);
    event -= &RecordFree;
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(calls, Strings{"b 3"});
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, ChangesDuringDispatchCountFromTheNextInvoke)
{
    a.action = [this] {
        // Swapping b for c leaves the count at 2, so the action runs again in Invoke(2) and adds c
        // a second time; that dispatch still records "c 2" once.
        if (event.Count() == 2) {
            event.Unsubscribe(&b, &Listener::OnValue);
            event.Subscribe(&c, &Listener::OnValue);
        }
    };
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);

    event.Invoke(1);
    EXPECT_EQ(calls, (Strings{"a 1", "b 1"}));

    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (Strings{"a 2", "c 2"}));
}

TEST_F(EventTest, ClearDuringDispatchFinishesThatDispatch)
{
    // Clear runs before b's turn, yet b still gets the 1. Afterwards the list is empty and
    // Invoke(2) adds nothing to the two entries.
    a.action = [this] { event.Clear(); };
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);

    event.Invoke(1);
    EXPECT_EQ(calls, (Strings{"a 1", "b 1"}));
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventTest, NestedInvokeRunsOverItsOwnList)
{
    int depth = 0;
    a.action = [&] {
        // Stops the recursion: the outer call of a sees 0 and invokes again, the inner one sees 1
        // and only records.
        if (depth++ == 0) {
            event.Subscribe(&c, &Listener::OnValue);
            event.Invoke(2);
        }
    };
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);

    event.Invoke(1);
    // The inner dispatch begins after c was added and reaches it; the outer one then resumes with
    // b and leaves c out.
    EXPECT_EQ(calls, (Strings{"a 1", "a 2", "b 2", "c 2", "b 1"}));
}

TEST_F(EventTest, ListenerExceptionEndsTheDispatchAndReachesTheCaller)
{
    // c is subscribed behind the listener that throws, so its absence from the record shows that
    // the dispatch stopped there. The three subscriptions survive the exception.
    b.action = [] { throw std::runtime_error("listener failed"); };
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&c, &Listener::OnValue);

    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(calls, (Strings{"a 1", "b 1"}));
    EXPECT_EQ(event.Count(), 3u);

    calls.clear();
    event.Unsubscribe(&b, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(calls, (Strings{"a 2", "c 2"}));
}

TEST_F(EventTest, ListenerDestroyedDuringDispatchIsSkipped)
{
    // What a listener that destroys another object at once looks like: the victim's OnDestroy
    // unsubscribes it, but the dispatch already under way still holds it.
    a.action = [this] {
        event.Unsubscribe(&b, &Listener::OnValue);
        // Unsubscribing alone would still let b have its turn in this dispatch; expiring its
        // handles is what makes the dispatch pass over it.
        b.Destroy();
    };
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&c, &Listener::OnValue);

    event.Invoke(1);
    EXPECT_EQ(calls, (Strings{"a 1", "c 1"}));
}

TEST_F(EventTest, EmptyDelegatesAreNotSubscribed)
{
    event += Event<int>::Listener{};
    // The cast gives the null a function pointer type, so it takes the same route into += as a
    // real function such as RecordFree.
    event += static_cast<void (*)(int)>(nullptr);
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(1);
}

}  // namespace
}  // namespace Engine
