/*
 * Checks when disposables run their actions, alone, in a group and bound to a scope. The tests
 * share one technique: DisposalLog makes handles that append a name on disposal, so the list of
 * names shows what was disposed, how often and in which order. The log must outlive those handles,
 * so each test that uses it declares it first.
 */
#include "platform/rx/ActionDisposable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ScopedDisposable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvik::Rx {
namespace {

/// Hands out disposables that write their name into one shared log when disposed.
struct DisposalLog {
    std::vector<std::string> names;
    DisposableHandle Make(const std::string& name)
    {
        // The name is copied but the log is held by pointer, so the handle must not be disposed
        // after the log is gone.
        return Disposable::Create([this, name] { names.push_back(name); });
    }
};

TEST(ActionDisposable, RunsItsActionOnlyOnceEvenWhenTheActionDisposesItAgain)
{
    int runs = 0;
    // The variable must exist before a lambda can capture it, hence the first object with no
    // action. The reference then sees the second object, so the action disposes itself.
    auto disposable = std::make_shared<ActionDisposable>(nullptr);
    disposable = std::make_shared<ActionDisposable>([&runs, &disposable] {
        ++runs;
        disposable->Dispose();
    });
    disposable->Dispose();
    disposable->Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(disposable->IsDisposed());
}

TEST(DisposableHandle, DisposeEmptiesTheHandleWhileCopiesStillReferToTheSpentTarget)
{
    DisposalLog log;
    DisposableHandle handle = log.Make("a");
    DisposableHandle copy = handle;
    EXPECT_EQ(handle, copy);

    handle.Dispose();
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_FALSE(copy.IsEmpty());
    // The copy still has a target, but its action has already run, so "a" is logged only once.
    copy.Dispose();
    handle.Dispose();
    EXPECT_EQ(log.names, std::vector<std::string>{"a"});

    // Disposable::Empty() gives a handle that has a target, unlike a default-constructed handle.
    EXPECT_FALSE(Disposable::Empty().IsEmpty());
    DisposableHandle().Dispose();  // an empty handle disposes to nothing
}

TEST(CompositeDisposable, DisposesItsItemsInOrderAndDisposesLaterAdditionsAtOnce)
{
    DisposalLog log;
    CompositeDisposable composite;
    composite.Add(log.Make("a"));
    log.Make("b").AddTo(composite);
    composite.Add(DisposableHandle());  // ignored
    EXPECT_EQ(composite.Count(), 2u);

    composite.Dispose();
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(composite.IsDisposed());
    EXPECT_EQ(composite.Count(), 0u);

    composite.Add(log.Make("late"));
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_EQ(composite.Count(), 0u);
    composite.Dispose();
    EXPECT_EQ(log.names.size(), 3u);
}

TEST(CompositeDisposable, RemoveDisposesOnlyTheRemovedItemAndClearKeepsTheGroupOpen)
{
    DisposalLog log;
    CompositeDisposable composite;
    DisposableHandle a = log.Make("a");
    DisposableHandle stranger = log.Make("stranger");
    composite.Add(a);
    composite.Add(log.Make("b"));

    EXPECT_TRUE(composite.Remove(a));
    // The first Remove took the item out and disposed it, so a second finds nothing and logs
    // nothing.
    EXPECT_FALSE(composite.Remove(a));
    EXPECT_FALSE(composite.Remove(stranger));
    EXPECT_FALSE(composite.Contains(a));
    EXPECT_EQ(log.names, std::vector<std::string>{"a"});

    composite.Clear();
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(composite.IsDisposed());
    composite.Add(log.Make("c"));
    EXPECT_EQ(composite.Count(), 1u);
    // Only "a" and "b" are logged so far: "c" is held, not disposed, because Clear leaves the
    // group usable.
    EXPECT_EQ(log.names.size(), 2u);
}

TEST(CompositeDisposable, ItemsMayChangeTheGroupWhileItIsBeingDisposed)
{
    DisposalLog log;
    CompositeDisposable composite;
    DisposableHandle b = log.Make("b");
    composite.Add(Disposable::Create([&] {
        log.names.push_back("a");
        EXPECT_FALSE(composite.Remove(b));  // already taken out for disposal
        composite.Add(log.Make("added"));   // the group is closed: disposed at once
        composite.Dispose();
    }));
    composite.Add(b);

    composite.Dispose();
    // The nested Dispose does not repeat or skip anything: "b" is disposed once, after the first
    // item's action returns.
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "added", "b"}));
}

TEST(CompositeDisposable, AnItemThatThrowsDoesNotKeepTheOthersAlive)
{
    DisposalLog log;
    CompositeDisposable composite;
    composite.Add(Disposable::Create([] { throw std::runtime_error("broken"); }));
    composite.Add(log.Make("b"));
    // The exception reaches the caller only after the remaining items are disposed, so "b" is
    // logged and the group ends up empty.
    EXPECT_THROW(composite.Dispose(), std::runtime_error);
    EXPECT_EQ(log.names, std::vector<std::string>{"b"});
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, DestroyingTheGroupDisposesWhatItHolds)
{
    DisposalLog log;
    {
        CompositeDisposable composite;
        composite.Add(log.Make("a"));
    }
    EXPECT_EQ(log.names, std::vector<std::string>{"a"});
}

TEST(ScopedDisposable, DisposesWhenTheScopeEndsOrTheHandleIsReplacedButNotWhenReleased)
{
    DisposalLog log;
    DisposableHandle released;
    {
        ScopedDisposable first(log.Make("first"));
        // Replacing the handle disposes the old one at once, not at the end of the scope.
        first.Reset(log.Make("second"));
        EXPECT_EQ(log.names, std::vector<std::string>{"first"});

        ScopedDisposable moved(std::move(first));
        EXPECT_TRUE(first.IsEmpty());

        ScopedDisposable kept(log.Make("kept"));
        // Release hands over the handle undisposed, so leaving the scope does not log "kept".
        released = kept.Release();
    }
    // At the end of the scope only the moved-to object still holds a handle, which adds "second".
    EXPECT_EQ(log.names, (std::vector<std::string>{"first", "second"}));
    released.Dispose();
    EXPECT_EQ(log.names.back(), "kept");
}

}  // namespace
}  // namespace Orvik::Rx
