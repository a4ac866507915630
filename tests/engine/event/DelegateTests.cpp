/*
 * Checks when two delegates are equal, what calling one does, and that a call has no effect once
 * the target object's handles have expired. The equality test walks a table of delegate pairs and
 * calls none of them, while the call test gives each call its own number and looks for it in
 * string lists. Base, Derived and the recorder are plain structs, so a delegate needs no engine
 * object; the last listener derives from Object, which is what makes its expiry visible to the
 * delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/event/Delegate.h"

namespace Engine {
namespace {

struct Base {
    virtual ~Base() = default;
    void Plain(int) {}
    virtual void Virtual(int) {}
    void Const(int) const {}
};

struct Derived : Base {
    void Virtual(int) override {}
    void Other(int) {}
};

// Two functions with the same signature and body, so that only their identity can tell their
// delegates apart.
void FreeA(int) {}
void FreeB(int) {}

using IntDelegate = Delegate<void(int)>;

TEST(DelegateTest, EqualWhenTheyNameTheSameFunctionOrTheSameMethodOnTheSameObject)
{
    Derived one, two;
    // The same object under the static type Base*; a delegate made from it has to equal one made
    // from the Derived pointer.
    Base* oneAsBase = &one;
    struct Row {
        const char* what;
        IntDelegate a, b;
        bool equal;
    };
    // Each inner brace list builds a delegate: an object with a method, a single function, or
    // nothing at all for an empty one.
    const std::vector<Row> rows = {
        // what                                    a                                  b                                  equal
        {"same object, same method", {&one, &Base::Plain}, {&one, &Base::Plain}, true},
        {"same object through a base pointer", {&one, &Base::Plain}, {oneAsBase, &Base::Plain}, true},
        {"same object, same virtual", {&one, &Base::Virtual}, {oneAsBase, &Base::Virtual}, true},
        {"same object, const method", {&one, &Base::Const}, {&one, &Base::Const}, true},
        {"same object, other method", {&one, &Base::Plain}, {&one, &Derived::Other}, false},
        {"same object, plain vs virtual", {&one, &Base::Plain}, {&one, &Base::Virtual}, false},
        {"other object, same method", {&one, &Base::Plain}, {&two, &Base::Plain}, false},
        {"same free function", {&FreeA}, {&FreeA}, true},
        {"other free function", {&FreeA}, {&FreeB}, false},
        {"free function vs method", {&FreeA}, {&one, &Base::Plain}, false},
        {"both empty", {}, {}, true},
        {"empty vs free function", {}, {&FreeA}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(row.a == row.b, row.equal) << row.what;
}

struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int value) { calls->push_back(name + " " + std::to_string(value)); }
    void OnValueConst(int value) const { calls->push_back(name + " const " + std::to_string(value)); }
};

// A free function has no object to carry a list pointer, so its record is global and has to be
// cleared before a test relies on it.
std::vector<std::string> g_freeCalls;
void RecordFree(int value) { g_freeCalls.push_back("free " + std::to_string(value)); }

TEST(DelegateTest, CallsWhatItNames)
{
    std::vector<std::string> calls;
    Recorder recorder{&calls, "r"};
    // Through a const object only the const method can be bound; OnValue would need a mutable
    // Recorder.
    const Recorder& constRecorder = recorder;
    g_freeCalls.clear();

    IntDelegate{&recorder, &Recorder::OnValue}(1);
    IntDelegate{&constRecorder, &Recorder::OnValueConst}(2);
    IntDelegate{&RecordFree}(3);
    // Calling an empty delegate is allowed and leaves no trace: the two lists hold just the values
    // 1 to 3.
    IntDelegate{}(4);

    EXPECT_EQ(calls, (std::vector<std::string>{"r 1", "r const 2"}));
    EXPECT_EQ(g_freeCalls, std::vector<std::string>{"free 3"});
}

struct Listener : Object {
    int calls = 0;
    void OnValue(int) { ++calls; }
    // Expires the handles without ending the object's C++ lifetime, so the test can still read
    // `calls` afterwards.
    void Destroy() { ExpireHandles(); }
};

TEST(DelegateTest, DoesNothingOnceItsEngineObjectIsDestroyed)
{
    Listener listener;
    const IntDelegate delegate{&listener, &Listener::OnValue};
    delegate(1);
    EXPECT_TRUE(delegate.IsAlive());

    listener.Destroy();
    // The delegate is still a valid object and may be called; the count stays at 1 instead of
    // rising to 2.
    delegate(2);
    EXPECT_FALSE(delegate.IsAlive());
    EXPECT_EQ(listener.calls, 1);
}

}  // namespace
}  // namespace Engine
