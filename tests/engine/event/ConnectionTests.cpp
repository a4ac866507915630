/*
 * Checks how long a subscription made with Connect lasts: until its Connection leaves scope, is
 * assigned over or disconnected, or until the event is cleared or destroyed; a released one stays
 * with the event. Recorder turns calls into strings such as "a 1", so one comparison shows which
 * methods ran, how often and in which order. Owner keeps its event private and hands out a Sink,
 * and the static assertions hold that sink to subscribing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/event/Event.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

struct Other {
    virtual ~Other() = default;
    int m_pad = 0;
};

/// A listener whose methods record their name; the second base moves `this` in the Object base.
struct Recorder : Other, Object {
    Strings* calls = nullptr;
    explicit Recorder(Strings* calls) : calls(calls) {}
    void A(int v) { calls->push_back("a " + std::to_string(v)); }
    void B(int v) { calls->push_back("b " + std::to_string(v)); }
};

/// An owner that raises its event and hands out only the sink.
class Owner {
public:
    Sink<int> Changed() { return m_changed.GetSink(); }
    void Raise(int v) { m_changed.Invoke(v); }

private:
    Event<int> m_changed;
};

// Written as concepts so that a type without the member gives false rather than a compile error,
// which is what lets the negative assertion below exist.
template <class S>
concept CanRaise = requires(S s) { s.Invoke(1); };
template <class S>
concept CanClear = requires(S s) { s.Clear(); };
static_assert(CanRaise<Event<int>> && CanClear<Event<int>>);
static_assert(!CanRaise<Sink<int>> && !CanClear<Sink<int>>, "a sink only subscribes");

TEST(Connection, RemovesItsOwnSubscriptionWhenItGoesOutOfScope)
{
    Strings calls;
    Recorder r(&calls);
    Owner owner;
    owner.Changed().Subscribe(&r, &Recorder::A);  // a plain pair equal to the connected one
    {
        // Connecting a pair that is already subscribed adds a second entry: Raise(1) records "a 1"
        // twice, and once the scope has ended Raise(2) records "a 2" once.
        Connection c = owner.Changed().Connect(&r, &Recorder::A);
        EXPECT_TRUE(c.IsConnected());
        owner.Raise(1);
    }
    owner.Raise(2);
    EXPECT_EQ(calls, (Strings{"a 1", "a 1", "a 2"})) << "the connection removed the plain pair or nothing";
}

TEST(Connection, MoveKeepsOneSubscriptionAndAssignmentDropsTheOldOne)
{
    Strings calls;
    Recorder r(&calls);
    Owner owner;
    Connection kept;
    {
        Connection first = owner.Changed().Connect(&r, &Recorder::A);
        // The subscription moves to `kept`, so the end of the scope of `first` must not remove it;
        // otherwise Raise(1) would record nothing.
        kept = std::move(first);
        EXPECT_FALSE(first.IsConnected());  // NOLINT: a moved-from connection is empty
    }
    owner.Raise(1);
    // The right side runs first, so B is connected before the assignment drops A. By Raise(2) only
    // B is left.
    kept = owner.Changed().Connect(&r, &Recorder::B);
    owner.Raise(2);
    kept.Disconnect();
    EXPECT_FALSE(kept.IsConnected());
    owner.Raise(3);
    EXPECT_EQ(calls, (Strings{"a 1", "b 2"}));
}

TEST(Connection, ReleasedConnectionLeavesTheListenerForTheEventsLife)
{
    Strings calls;
    Recorder r(&calls);
    Owner owner;
    // Connect returns a temporary that is destroyed at the end of this statement; without Release
    // the subscription would be gone before Raise(1).
    owner.Changed().Connect(&r, &Recorder::A).Release();
    owner.Raise(1);
    EXPECT_EQ(calls, Strings{"a 1"});
}

TEST(Connection, OutlivingItsEventOrAClearIsHarmless)
{
    Strings calls;
    Recorder r(&calls);
    // The optional lets reset() destroy the event while the listener and the connection are still
    // in scope.
    std::optional<Event<int>> event(std::in_place);
    Connection cleared = event->Connect(&r, &Recorder::A);
    event->Clear();
    EXPECT_FALSE(cleared.IsConnected());
    event->Subscribe(&r, &Recorder::B);
    cleared.Disconnect();  // must not touch the new list
    event->Invoke(1);
    Connection orphan = event->Connect(&r, &Recorder::A);
    event.reset();
    EXPECT_FALSE(orphan.IsConnected());
    EXPECT_EQ(calls, Strings{"b 1"});
}  // `orphan` is destroyed after its event

TEST(Connection, DisconnectDuringDispatchCountsFromTheNextInvoke)
{
    Strings calls;
    Recorder r(&calls);
    Event<int> event;
    Connection c;
    event.Subscribe(Delegate<void(int)>([](int) {}));
    struct Dropper : Object {
        Connection* c;
        // Runs in both invokes, so the second call disconnects a connection that is already empty.
        void Drop(int) { c->Disconnect(); }
    } dropper;
    dropper.c = &c;
    event.Subscribe(&dropper, &Dropper::Drop);
    // Connected behind the dropper, so in Invoke(1) the disconnect comes before A's turn. A still
    // gets the 1, and only Invoke(2) passes it by.
    c = event.Connect(&r, &Recorder::A);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, Strings{"a 1"});
}

TEST(Sink, DisconnectAllDropsEveryListenerOfOneObjectThroughAnyBase)
{
    Strings calls;
    Recorder gone(&calls);
    Strings otherCalls;
    Recorder stays(&otherCalls);
    Owner owner;
    Sink<int> sink = owner.Changed();
    sink.Subscribe(&gone, &Recorder::A);
    // Three of the four entries belong to `gone`, added through Subscribe, a delegate and Connect;
    // the removal must find them all and leave a count of 1.
    sink += Delegate<void(int)>(&gone, &Recorder::B);
    sink.Subscribe(&stays, &Recorder::A);
    Connection c = sink.Connect(&gone, &Recorder::A);
    // Object is the second base of Recorder, so this pointer holds another address than &gone and
    // comparing the two raw values would not match.
    sink.DisconnectAll(static_cast<const Object*>(&gone));
    EXPECT_EQ(sink.Count(), 1u);
    EXPECT_FALSE(c.IsConnected());
    owner.Raise(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(otherCalls, Strings{"a 5"});
}

}  // namespace
}  // namespace Engine
