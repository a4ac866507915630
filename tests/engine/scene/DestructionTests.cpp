/*
 * Checks when destroyed objects and components go away, what handles to them report, and what a
 * scene reload removes or keeps. Destroy() marks its target and the removal happens at the end of
 * the frame, while DestroyImmediate() makes handles read absent before it returns. Tests hang
 * lambdas on a Recorder's actions to act in the middle of a frame or of an unload, and count hook
 * lines such as "A.OnDestroy" to show that a hook ran exactly once. SceneManager::LoadScene() only
 * files a request, which a later Step carries out.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

/// Something components implement and others refer to by interface.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Value() const = 0;
};

// Derives from both Component and an unrelated interface, so a handle made from the IProbe side
// has to notice the component's death although IProbe itself knows nothing of lifetimes.
class ProbeComponent : public Component, public IProbe {
public:
    int Value() const override { return 42; }
};

/// Keeps the first live instance in a static handle, the way scene singletons do.
class SingletonProbe : public Component {
public:
    // Being static, it outlives worlds and tests, so the test that uses it clears it at the
    // beginning and at the end.
    static inline Handle<SingletonProbe> s_instance;

protected:
    void Awake() override
    {
        // A handle to a destroyed instance reads as false, so after a reload the next instance can
        // register without anyone clearing the handle first.
        if (!s_instance) s_instance = this;
    }
};

/// Removes its own object the moment it wakes, as a duplicate singleton does.
class SelfRemover : public Component {
protected:
    void Awake() override { GetWorld()->DestroyImmediate(&GetGameObject()); }
};

class DestructionTest : public SceneFixture {
protected:
    // Counts exact matches in the hook log since it was last taken. It reads the log without
    // emptying it, so several counts can follow one another.
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const auto& l : HookLog()) n += l == line;
        return n;
    }
};

TEST_F(DestructionTest, DestroyKeepsTheObjectUntilTheFrameEnds)
{
    Recorder* doomed = CreateRecorded("Doomed");
    Recorder* watcher = CreateRecorded("Watcher");
    m_headless.Step();
    Handle<Recorder> handle(doomed);
    bool seenDuringFrame = false;
    // LateUpdate comes after Update within the same Step, so this sees the object after Destroy
    // was called on it but before the end of the frame removes it.
    watcher->actions["LateUpdate"] = [&](Recorder&) { seenDuringFrame = handle && handle->GetGameObject().IsDestroyPending(); };
    doomed->actions["Update"] = [](Recorder& self) { Destroy(&self.GetGameObject()); };

    m_headless.Step();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(GetWorld().Find("Doomed"), nullptr);
}

TEST_F(DestructionTest, DestroyImmediateLeavesHandlesAbsentAtOnce)
{
    Recorder* r = CreateRecorded("X");
    ProbeComponent* probe = r->GetGameObject().AddComponent<ProbeComponent>();
    Handle<GameObject> object(&r->GetGameObject());
    Handle<Recorder> component(r);
    Handle<IProbe> byInterface(probe);
    ASSERT_TRUE(byInterface);
    EXPECT_EQ(byInterface->Value(), 42);

    // All three handles, to the object, to the component and to the interface, must read absent as
    // soon as this returns, without a Step in between.
    GetWorld().DestroyImmediate(object.Get());
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(byInterface);
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(GetWorld().Objects().empty());
    // Reaching through a dead handle is reported, not undefined behaviour; so is an empty one.
    EXPECT_THROW(component->GetGameObject(), Testing::AssertionFailure);
    EXPECT_THROW((void)*byInterface, Testing::AssertionFailure);
    EXPECT_THROW(Handle<Recorder>()->GetGameObject(), Testing::AssertionFailure);
}

TEST_F(DestructionTest, DestroyingTwiceIsHarmless)
{
    Recorder* a = CreateRecorded("A");
    Recorder* b = CreateRecorded("B");
    Recorder* c = CreateRecorded("C");
    Handle<GameObject> gone(&c->GetGameObject());
    // C goes at once, so the handle gives null on the next line and Destroy receives a null
    // pointer.
    GetWorld().DestroyImmediate(gone.Get());
    Destroy(gone.Get());  // a destroyed object reads as null

    Destroy(&a->GetGameObject());
    Destroy(&a->GetGameObject());
    // Passing a component removes just that component, while passing a GameObject removes the
    // object with everything on it.
    Destroy(b);
    Destroy(b);
    GetWorld().DestroyImmediate(&a->GetGameObject());  // after a deferred request: now, and only once
    // Runs the frame ends at which the earlier requests fall due. The one for A finds its object
    // already gone and must not call OnDestroy again.
    m_headless.Step(2);
    EXPECT_EQ(Count("A.OnDestroy"), 1);
    EXPECT_EQ(Count("B.OnDestroy"), 1);
    EXPECT_EQ(Count("C.OnDestroy"), 1);
    EXPECT_EQ(GetWorld().Objects().size(), 1u);  // B itself stays; only its component went
}

TEST_F(DestructionTest, DestroyingAParentDestroysItsWholeSubtree)
{
    Recorder* root = CreateRecorded("Root");
    Recorder* middle = CreateRecorded("Middle", &root->GetGameObject());
    Recorder* leaf = CreateRecorded("Leaf", &middle->GetGameObject());
    CreateRecorded("Sibling", &root->GetGameObject());
    Handle<Recorder> leafHandle(leaf);
    TakeLog();

    Destroy(&middle->GetGameObject());
    m_headless.Step();
    EXPECT_FALSE(leafHandle);
    ASSERT_EQ(root->GetGameObject().Children().size(), 1u);
    EXPECT_EQ(root->GetGameObject().Children().front()->Name(), "Sibling");
    // Of the four objects, Middle and its child Leaf are gone; Root and Sibling remain.
    EXPECT_EQ(GetWorld().Objects().size(), 2u);
    EXPECT_EQ(Count("Leaf.OnDestroy"), 1);
    EXPECT_EQ(Count("Middle.OnDestroy"), 1);
    EXPECT_EQ(Count("Root.OnDestroy"), 0);
}

// The mark works on whole trees: marking a root keeps its children, and marking a child keeps its
// root as well. Survivors must pass through the reload unnoticed, without OnDisable and without a
// second Awake.
TEST_F(DestructionTest, ReloadKeepsObjectsMarkedToSurviveAndDropsTheRest)
{
    Recorder* keeper = CreateRecorded("Keeper");
    Recorder* keeperChild = CreateRecorded("KeeperChild", &keeper->GetGameObject());
    Recorder* markedByChild = CreateRecorded("MarkedByChild");
    Recorder* markingChild = CreateRecorded("MarkingChild", &markedByChild->GetGameObject());
    Recorder* dropped = CreateRecorded("Dropped");
    DontDestroyOnLoad(&keeper->GetGameObject());
    DontDestroyOnLoad(&markingChild->GetGameObject());  // marks its root
    Handle<Recorder> keepers[] = {Handle<Recorder>(keeper), Handle<Recorder>(keeperChild), Handle<Recorder>(markedByChild),
                                  Handle<Recorder>(markingChild)};
    Handle<Recorder> droppedHandle(dropped);
    m_headless.Step(2);
    TakeLog();

    SceneManager::LoadScene("test/Lifecycle");
    m_headless.Step();
    for (const auto& h : keepers) EXPECT_TRUE(h);
    EXPECT_FALSE(droppedHandle);
    EXPECT_EQ(Count("Dropped.OnDestroy"), 1);
    for (const char* name : {"Keeper", "KeeperChild", "MarkedByChild", "MarkingChild"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Count(std::string(name) + ".OnDisable"), 0);
        EXPECT_EQ(Count(std::string(name) + ".Awake"), 0);
    }
    // Four survivors plus the five objects of the loaded scene.
    EXPECT_EQ(GetWorld().Objects().size(), 4u + 5u);

    // Exactly one more update per Step shows that survivors are still registered after the reload,
    // and registered only once.
    const int before = keeperChild->updates;
    m_headless.Step();
    EXPECT_EQ(keeperChild->updates, before + 1);
}

TEST_F(DestructionTest, StaticHandleReadsAbsentAcrossAReloadUntilTheNextInstanceRegisters)
{
    SingletonProbe::s_instance = nullptr;
    GetWorld().RegisterScene("probe", [](World& world) { world.CreateGameObject("Probe")->AddComponent<SingletonProbe>(); });
    ASSERT_TRUE(m_headless.LoadScene("probe"));
    Handle<SingletonProbe> first = SingletonProbe::s_instance;
    ASSERT_TRUE(first);
    const auto firstId = first->InstanceId();

    bool absentDuringUnload = false;
    Recorder* watcher = CreateRecorded("Watcher");
    // Watcher belongs to the scene being unloaded, so its OnDestroy runs in the middle of the
    // unload. By then the probe, created before it, must already read as absent through the
    // handle.
    watcher->actions["OnDestroy"] = [&](Recorder&) { absentDuringUnload = !first; };
    SceneManager::LoadScene("probe");
    m_headless.Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(SingletonProbe::s_instance);
    // A new id proves that the static handle now holds the new scene's instance and not the old
    // one.
    EXPECT_NE(SingletonProbe::s_instance->InstanceId(), firstId);
    EXPECT_TRUE(absentDuringUnload);

    GetWorld().DestroyImmediate(&SingletonProbe::s_instance->GetGameObject());
    EXPECT_FALSE(SingletonProbe::s_instance);
    SingletonProbe::s_instance = nullptr;
}

TEST_F(DestructionTest, QueriesDuringAFrameSkipObjectsDestroyedEarlierInIt)
{
    CreateRecorded("First");
    // Puts a second Recorder on the object Second and keeps the pointer to that extra one, not to
    // the first.
    Recorder* second = CreateRecorded("Second")->GetGameObject().AddComponent<Recorder>();
    second->m_label = "SecondExtra";
    Recorder* asker = CreateRecorded("Asker");
    std::vector<Recorder*> found;
    asker->actions["Update"] = [&](Recorder&) {
        // First is removed in the middle of the update pass, so the queries below run while the
        // world is still stepping through its objects.
        GetWorld().DestroyImmediate(GetWorld().Find("First"));
        found = GetWorld().FindObjectsOfType<Recorder>();
        EXPECT_NE(GetWorld().FindObjectOfType<Recorder>(), nullptr);
        // First was created earliest and would have been the match; with it gone, the next
        // untagged object is Second.
        EXPECT_EQ(GetWorld().FindWithTag("Untagged")->Name(), "Second");
    };
    m_headless.Step();
    EXPECT_EQ(found.size(), 3u);  // Second's two recorders and the asker's
}

// A's hook removes B while the world is busy tearing down the same set of objects. The unload must
// neither visit B again nor lose its place and skip C.
TEST_F(DestructionTest, OnDestroyMayDestroyOtherObjectsDuringAReload)
{
    Recorder* a = CreateRecorded("A");
    CreateRecorded("B");
    CreateRecorded("C");
    a->actions["OnDestroy"] = [this](Recorder&) {
        GetWorld().DestroyImmediate(GetWorld().Find("B"));
        HookLog().push_back("B gone");
    };
    TakeLog();
    ASSERT_TRUE(m_headless.LoadScene("test/References"));
    EXPECT_EQ(Count("B.OnDestroy"), 1);
    EXPECT_EQ(Count("C.OnDestroy"), 1);
    EXPECT_EQ(GetWorld().Objects().size(), 2u);
}

// Turning a component off and on again normally makes it eligible for updates, but the pending
// destruction of its object has to win.
TEST_F(DestructionTest, ObjectWaitingForDestructionStaysQuietWhenItsComponentIsReEnabled)
{
    Recorder* r = CreateRecorded("X");
    m_headless.Step();
    Destroy(&r->GetGameObject());
    r->SetEnabled(false);
    r->SetEnabled(true);
    const int updates = r->updates;
    Recorder* watcher = CreateRecorded("Watcher");
    int seen = -1;
    // The counter has to be read during the frame, since r is destroyed at its end. The starting
    // value of -1 would show that the watcher never ran.
    watcher->actions["LateUpdate"] = [&](Recorder&) { seen = r->updates; };
    m_headless.Step();
    EXPECT_EQ(seen, updates);
}

// Unloading "first" asks for "second" while "third" is already being loaded. The running load is
// finished first, and the new request is kept for the next Step instead of being lost or replacing
// "third" halfway.
TEST_F(DestructionTest, SceneRequestedWhileUnloadingWaitsForTheNextFrame)
{
    GetWorld().RegisterScene("first", [](World& world) {
        Recorder* r = world.CreateGameObject("Requester")->AddComponent<Recorder>();
        r->actions["OnDestroy"] = [](Recorder&) { SceneManager::LoadScene("second"); };
    });
    GetWorld().RegisterScene("second", [](World& world) { world.CreateGameObject("SecondRoot"); });
    GetWorld().RegisterScene("third", [](World& world) { world.CreateGameObject("ThirdRoot"); });
    ASSERT_TRUE(m_headless.LoadScene("first"));
    SceneManager::LoadScene("third");
    m_headless.Step();
    EXPECT_EQ(GetWorld().ActiveSceneName(), "third");
    EXPECT_NE(GetWorld().Find("ThirdRoot"), nullptr);
    m_headless.Step();
    EXPECT_EQ(GetWorld().ActiveSceneName(), "second");
    EXPECT_NE(GetWorld().Find("SecondRoot"), nullptr);
    EXPECT_EQ(GetWorld().Find("ThirdRoot"), nullptr);
}

}  // namespace
// AddComponent has to return a pointer although Awake has already destroyed the object and the
// component with it. The handle reads absent at once, but the memory is released only by the Step
// below, after which remover must not be used.
TEST_F(DestructionTest, ObjectRemovedByItsOwnAwakeStaysReadableUntilTheFrameEnds)
{
    GameObject* object = GetWorld().CreateGameObject("Twin");
    Handle<GameObject> handle(object);
    SelfRemover* remover = object->AddComponent<SelfRemover>();  // Awake destroys the object inside this call
    EXPECT_FALSE(handle);
    EXPECT_FALSE(remover->IsAlive());  // still memory the caller may read until the frame ends
    GetWorld().Step(1.0f / 60.0f);
    EXPECT_TRUE(GetWorld().Objects().empty());
}

}  // namespace Engine::Testing
