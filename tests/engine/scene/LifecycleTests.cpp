/*
 * Checks when components get their lifecycle hooks: on scene load, activation, enabling,
 * destruction and reload. Recorders write each hook to a shared log, which a test empties with
 * TakeLog before the action it cares about and compares afterwards. Frames last 1/60 s against a
 * physics step of 0.02 s, so the number of frames already run decides whether a FixedUpdate
 * belongs in the expected list. The table of allowed life states is tested on its own, and then
 * against the state each hook sees while a world runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/scene/World.h"
#include "tests/engine/scene/RecordingSystem.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

class LifecycleTest : public SceneFixture {
protected:
    // Walks Objects() because World::Find passes over inactive objects, and tests need B and B1
    // before they are activated. The first object with the name wins, and it must carry a
    // Recorder.
    Recorder& RecorderOf(const std::string& name)
    {
        for (GameObject* o : GetWorld().Objects())
            if (o->Name() == name) return *o->GetComponent<Recorder>();
        throw std::runtime_error("no object " + name);
    }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStart)
{
    ASSERT_TRUE(m_headless.LoadScene("test/Lifecycle"));
    // B is inactive (and with it B1); C's recorder is disabled, so it wakes but is never enabled.
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "C.Awake"}));

    m_headless.Step();  // 1/60 s: no physics step yet
    // Starts for the whole scene come before the first Update, and each stage finishes for both
    // objects before the next begins.
    EXPECT_EQ(TakeLog(), (Log{"A.Start", "A1.Start", "A.Update", "A1.Update", "A.LateUpdate", "A1.LateUpdate"}));

    m_headless.Step();  // 2/60 s: the first 0.02 s step
    EXPECT_EQ(TakeLog(), (Log{"A.FixedUpdate", "A1.FixedUpdate", "A.Update", "A1.Update", "A.LateUpdate", "A1.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtItsFirstActivation)
{
    ASSERT_TRUE(m_headless.LoadScene("test/Lifecycle"));
    m_headless.Step(2);
    TakeLog();

    GameObject& b = RecorderOf("B").GetGameObject();
    Recorder& b1 = RecorderOf("B1");
    b1.GetGameObject().SetActive(true);  // already active itself: still held back by its parent
    EXPECT_TRUE(TakeLog().empty());

    b.SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable"}));
    m_headless.Step();  // 3/60 s: one physics step; the Starts run before it
    const Log frame = TakeLog();
    // Guards the indexing below. Only the first two entries are compared, since the rest of the
    // frame also holds the hooks of A and A1.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ((Log{frame[0], frame[1]}), (Log{"B.Start", "B1.Start"}));
    EXPECT_EQ(b1.fixedUpdates, 1);

    b.SetActive(false);
    b.SetActive(true);
    // A second activation brings only OnEnable: Awake and Start have already been spent.
    EXPECT_EQ(TakeLog(), (Log{"B.OnDisable", "B1.OnDisable", "B.OnEnable", "B1.OnEnable"}));
}

TEST_F(LifecycleTest, EverythingBeingActivatedReadsActiveFromTheFirstAwake)
{
    // What each Awake saw: children and later objects of the same load are already active.
    std::vector<std::string> seen;
    // Runs inside each hook, so it captures what the world looks like at that moment and not after
    // the load has finished.
    Recorder::s_onAnyHook = [&](Recorder& r, const std::string& hook) {
        if (hook != "Awake") return;
        World& world = *r.GetWorld();
        const GameObject& o = r.GetGameObject();
        std::string line = r.Label() + ":";
        // Find gives null for an inactive object, so its name is left out: during the load the
        // line reads "A A1 C", without B and B1.
        for (const char* name : {"A", "A1", "B", "B1", "C"}) line += world.Find(name) ? std::string(" ") + name : "";
        // GetComponentsInChildren counts the object's own Recorder too, hence the minus one: A
        // finds itself and A1, which gives children=1.
        line += " children=" + std::to_string(o.GetComponentsInChildren<Recorder>().size() - 1);
        seen.push_back(line);
    };
    ASSERT_TRUE(m_headless.LoadScene("test/Lifecycle"));
    EXPECT_EQ(seen, (Log{"A: A A1 C children=1", "A1: A A1 C children=0", "C: A A1 C children=0"}));

    seen.clear();
    RecorderOf("B").GetGameObject().SetActive(true);
    // B's Awake already finds B1, whose own Awake comes later, so the whole subtree must turn
    // active before the first hook runs.
    EXPECT_EQ(seen, (Log{"B: A A1 B B1 C children=1", "B1: A A1 B B1 C children=0"}));
}

TEST_F(LifecycleTest, AddedComponentOnInactiveObjectWaitsForActivation)
{
    GameObject* o = m_headless.Create("X");
    // Deactivated before the component is added; on an active object AddComponent would run Awake
    // and OnEnable at once.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    m_headless.Step(3);
    EXPECT_TRUE(TakeLog().empty());
    o->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"X.Awake", "X.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFixedUpdate)
{
    m_headless.Step();  // the next frame crosses 0.02 s and so has a physics step
    CreateRecorded("X");
    EXPECT_EQ(TakeLog(), (Log{"X.Awake", "X.OnEnable"}));
    m_headless.Step();
    // The second frame ends at 2/60 s, past 0.02 s, so it has a physics step, and Start has to
    // come ahead of it.
    EXPECT_EQ(TakeLog(), (Log{"X.Start", "X.FixedUpdate", "X.Update", "X.LateUpdate"}));
    m_headless.Step();
    EXPECT_EQ(TakeLog(), (Log{"X.FixedUpdate", "X.Update", "X.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame)
{
    Recorder* spawner = CreateRecorded("Spawner");
    spawner->actions["Update"] = [this](Recorder& self) {
        // The counter is already 1 when the first Update's action runs. Without this test a new
        // object would be spawned in every frame.
        if (self.updates == 1) CreateRecorded("Spawned");
    };
    TakeLog();
    m_headless.Step();
    // Spawned wakes inside the creating call but gets neither Update nor LateUpdate in this frame,
    // because its Start is still to come.
    EXPECT_EQ(TakeLog(), (Log{"Spawner.Start", "Spawner.Update", "Spawned.Awake", "Spawned.OnEnable", "Spawner.LateUpdate"}));
    m_headless.Step();
    EXPECT_EQ(TakeLog(), (Log{"Spawned.Start", "Spawner.FixedUpdate", "Spawned.FixedUpdate", "Spawner.Update", "Spawned.Update",
                              "Spawner.LateUpdate", "Spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallsUntilEnabled)
{
    ASSERT_TRUE(m_headless.LoadScene("test/Lifecycle"));
    Recorder& c = RecorderOf("C");
    m_headless.Step(5);
    EXPECT_EQ(c.updates, 0);
    EXPECT_EQ(c.fixedUpdates, 0);
    TakeLog();

    c.SetEnabled(true);
    // No Awake here: C had it at scene load, since a disabled component on an active object still
    // wakes.
    EXPECT_EQ(TakeLog(), (Log{"C.OnEnable"}));
    m_headless.Step();
    EXPECT_EQ(c.updates, 1);
    c.SetEnabled(false);
    m_headless.Step(3);
    EXPECT_EQ(c.updates, 1);
    // The log now covers the frame after enabling and the three after disabling; Start must appear
    // in it exactly once.
    int starts = 0;
    for (const auto& line : TakeLog()) starts += line == "C.Start";
    EXPECT_EQ(starts, 1);
}

// A parent P with a child K, both recorded and past their first frames; each row acts on them and
// lists the hooks that follow.
struct TransitionCase {
    const char* name;
    std::function<void(Recorder& p, Recorder& k, World& world)> act;
    Log expected;
};

TEST_F(LifecycleTest, TransitionsRunTheirHooksInOrder)
{
    const TransitionCase cases[] = {
        {"deactivating disables the parent, then the child",
         [](Recorder& p, Recorder&, World&) { p.GetGameObject().SetActive(false); },
         {"P.OnDisable", "K.OnDisable"}},
        {"an inactive hierarchy gets no frame calls",
         [](Recorder& p, Recorder&, World& w) {
             // Deactivation takes effect inside the call, so the three frames that follow add
             // nothing to the log.
             p.GetGameObject().SetActive(false);
             w.StepFrames(3);
         },
         {"P.OnDisable", "K.OnDisable"}},
        {"reactivating enables again without Awake or Start",
         [](Recorder& p, Recorder&, World&) {
             p.GetGameObject().SetActive(false);
             p.GetGameObject().SetActive(true);
         },
         {"P.OnDisable", "K.OnDisable", "P.OnEnable", "K.OnEnable"}},
        {"deactivating the child leaves the parent alone",
         [](Recorder&, Recorder& k, World&) { k.GetGameObject().SetActive(false); },
         {"K.OnDisable"}},
        {"disabling a component keeps the rest of the object running",
         [](Recorder& p, Recorder&, World& w) {
             p.SetEnabled(false);
             // The setup ran two frames, so this one ends at 3/60 = 0.05 s and crosses 0.04 s.
             // That is why K gets a FixedUpdate.
             w.Step(1.0f / 60.0f);
         },
         {"P.OnDisable", "K.FixedUpdate", "K.Update", "K.LateUpdate"}},
        {"Destroy waits for the frame end; no frame calls after the request; children's OnDestroy first",
         [](Recorder& p, Recorder&, World& w) {
             // The request silences P and its child K at once, though their hooks wait for the
             // frame end. OnDisable runs from parent to child, OnDestroy from child to parent.
             w.Destroy(&p.GetGameObject());
             HookLog().push_back("requested");
             w.Step(1.0f / 60.0f);
         },
         {"requested", "P.OnDisable", "K.OnDisable", "K.OnDestroy", "P.OnDestroy"}},
        {"DestroyImmediate runs the same hooks inside the call",
         [](Recorder& p, Recorder&, World& w) {
             w.DestroyImmediate(&p.GetGameObject());
             HookLog().push_back("returned");
         },
         {"P.OnDisable", "K.OnDisable", "K.OnDestroy", "P.OnDestroy", "returned"}},
        {"an already inactive child is not disabled twice",
         [](Recorder& p, Recorder& k, World& w) {
             // K logs its OnDisable here, so the destruction that follows disables only P but
             // still destroys both.
             k.GetGameObject().SetActive(false);
             w.DestroyImmediate(&p.GetGameObject());
         },
         {"K.OnDisable", "P.OnDisable", "K.OnDestroy", "P.OnDestroy"}},
        {"destroying a disabled component skips OnDisable",
         [](Recorder& p, Recorder&, World& w) {
             p.SetEnabled(false);
             // Destroys the component and not its object, so K logs nothing. The one OnDisable in
             // the list comes from SetEnabled.
             w.DestroyImmediate(&p);
         },
         {"P.OnDisable", "P.OnDestroy"}},
        {"destroying one component leaves the object and its child",
         [](Recorder& p, Recorder&, World& w) {
             w.Destroy(&p);
             w.Step(1.0f / 60.0f);
         },
         {"K.FixedUpdate", "K.Update", "K.LateUpdate", "P.OnDisable", "P.OnDestroy"}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld headless;
        // The log is shared by all rows and outlives each row's world, so entries left by the
        // previous row must go.
        HookLog().clear();
        Recorder* p = headless.Create("P")->AddComponent<Recorder>();
        Recorder* k = headless.Create("K", &p->GetGameObject())->AddComponent<Recorder>();
        // Two frames take both recorders past Start and the first physics step. The clear below
        // then drops all setup hooks, so a row lists only what its action caused.
        headless.Step(2);
        HookLog().clear();
        c.act(*p, *k, headless.GetWorld());
        EXPECT_EQ(TakeLog(), c.expected);
    }
}

// The table itself: every state is reachable from Created, only a disabled component is destroyed,
// and nothing leaves Destroyed.
TEST(LifeTransitions, EveryStateIsReachableAndDestructionFollowsDisabling)
{
    const auto all = [] {
        std::vector<LifeState> states;
        // Relies on the states being numbered from 0 to LifeStateCount - 1 without gaps.
        for (int i = 0; i < LifeStateCount; ++i) states.push_back(static_cast<LifeState>(i));
        return states;
    }();
    std::vector<LifeState> reached{LifeState::Created};
    // Grows the list while walking it: each state found is later expanded in turn, until no new
    // one turns up. The loop uses an index because push_back may move the elements and invalidate
    // iterators. The find keeps duplicates out, so comparing sizes is enough to show that every
    // state was reached.
    for (std::size_t i = 0; i < reached.size(); ++i)
        for (LifeState to : all)
            if (LifeTransitionAllowed(reached[i], to) && std::find(reached.begin(), reached.end(), to) == reached.end())
                reached.push_back(to);
    EXPECT_EQ(reached.size(), all.size());
    for (LifeState from : all) {
        SCOPED_TRACE(LifeStateName(from));
        EXPECT_FALSE(LifeTransitionAllowed(from, from));
        EXPECT_FALSE(LifeTransitionAllowed(LifeState::Destroyed, from));
        const bool enableInEffect = from == LifeState::Enabled || from == LifeState::Started;
        // Created is among the states that may go straight to Destroyed, which is the path of an
        // object destroyed before it ever woke.
        EXPECT_EQ(LifeTransitionAllowed(from, LifeState::Destroyed), !enableInEffect && from != LifeState::Destroyed);
    }
}

// What state each hook runs in, over whole lives driven through the world.
TEST_F(LifecycleTest, EachHookRunsInTheStateItsStepLeadsTo)
{
    struct LifeCase {
        const char* name;
        std::function<void(Recorder& r, World& world)> live;
        Log expected;
    };
    const LifeCase cases[] = {
        {"a full life",
         [](Recorder& r, World& w) {
             w.StepFrames(1);
             r.SetEnabled(false);
             // Returns to Started and not to Enabled, so the component does not owe a second
             // Start.
             r.SetEnabled(true);
             r.GetGameObject().SetActive(false);
             // The object is already inactive, so its component is in StartedDisabled and only
             // OnDestroy is left to run.
             w.DestroyImmediate(&r.GetGameObject());
         },
         {"Awake Awoken", "OnEnable Enabled", "Start Started", "Update Started", "LateUpdate Started",
          "OnDisable StartedDisabled", "OnEnable Started", "OnDisable StartedDisabled", "OnDestroy Destroyed"}},
        {"disabled before its first frame, then destroyed at the frame end",
         [](Recorder& r, World& w) {
             // Disabling before the first frame leads back to Awoken, not StartedDisabled, because
             // Start has not run. The frame below brings no Start either, as the component is
             // disabled.
             r.SetEnabled(false);
             w.Destroy(&r);
             w.StepFrames(1);
         },
         {"Awake Awoken", "OnEnable Enabled", "OnDisable Awoken", "OnDestroy Destroyed"}},
        {"destroyed while running: OnDisable first",
         [](Recorder& r, World& w) {
             w.StepFrames(1);
             w.DestroyImmediate(&r);
         },
         {"Awake Awoken", "OnEnable Enabled", "Start Started", "Update Started", "LateUpdate Started",
          "OnDisable StartedDisabled", "OnDestroy Destroyed"}},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld headless;
        Log seen;
        // Set before the Recorder is added, since Awake and OnEnable run inside AddComponent.
        Recorder::s_onAnyHook = [&](Recorder& r, const std::string& hook) {
            seen.push_back(hook + " " + LifeStateName(r.Life()));
        };
        Recorder* r = headless.Create("R")->AddComponent<Recorder>();
        c.live(*r, headless.GetWorld());
        // The callback refers to seen, which is destroyed before headless. Resetting it here keeps
        // a hook run during the world's teardown from writing to a dead list.
        Recorder::s_onAnyHook = nullptr;
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(LifecycleTest, ComponentDestroyingItselfInAwakeLeavesItsNeighboursHooks)
{
    GameObject* o = m_headless.Create("X");
    // Holds back Awake until the labels and the action are in place.
    o->SetActive(false);
    Recorder* first = o->AddComponent<Recorder>();
    first->m_label = "first";
    // Shrinks the object's component list while activation is walking it. The neighbours must
    // neither be skipped nor woken twice.
    first->actions["Awake"] = [this](Recorder& self) { GetWorld().DestroyImmediate(&self); };
    o->AddComponent<Recorder>()->m_label = "second";
    o->AddComponent<Recorder>()->m_label = "third";

    o->SetActive(true);
    // The first recorder gets OnDestroy without OnDisable because it was destroyed before it was
    // enabled.
    EXPECT_EQ(TakeLog(), (Log{"first.Awake", "first.OnDestroy", "second.Awake", "second.OnEnable", "third.Awake", "third.OnEnable"}));
    m_headless.Step();
    EXPECT_EQ(TakeLog(), (Log{"second.Start", "third.Start", "second.Update", "third.Update", "second.LateUpdate", "third.LateUpdate"}));

    // With the first recorder gone, the front one is now "second". It destroys itself in the
    // middle of the disabling walk, and "third" must still get its OnDisable.
    o->GetComponents<Recorder>().front()->actions["OnDisable"] = [this](Recorder& self) { GetWorld().DestroyImmediate(&self); };
    o->SetActive(false);
    EXPECT_EQ(TakeLog(), (Log{"second.OnDisable", "second.OnDestroy", "third.OnDisable"}));
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoHooksWhenDestroyed)
{
    GameObject* o = m_headless.Create("X");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    GetWorld().DestroyImmediate(o);
    // OnDestroy pairs with Awake: an object that did not wake is destroyed silently.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, ReloadDestroysTheOldSceneAtFrameEndThenWakesTheNewOne)
{
    ASSERT_TRUE(m_headless.LoadScene("test/Lifecycle"));
    GetWorld().AddSystem(std::make_unique<RecordingSystem>());
    m_headless.Step(2);
    Handle<Recorder> oldA(&RecorderOf("A"));
    // LoadScene only records a request when called during a frame. The old scene finishes its
    // Update, LateUpdate and render stages before it is unloaded.
    oldA->actions["Update"] = [](Recorder&) {
        SceneManager::LoadScene("test/Lifecycle");
        HookLog().push_back("requested");
    };
    TakeLog();

    m_headless.Step();  // 3/60 s: one physics step
    // C logs OnDestroy alone because its recorder was disabled, and B and B1 log nothing because
    // they had not woken. The old scene's last hook comes before the new scene's first Awake.
    EXPECT_EQ(TakeLog(), (Log{"sys.OnInput", "A.FixedUpdate", "A1.FixedUpdate", "sys.OnPhysicsStep", "A.Update", "requested",
                              "A1.Update", "sys.OnUpdate", "A.LateUpdate", "A1.LateUpdate", "sys.OnLateUpdate", "sys.OnRender",
                              "sys.OnSceneUnloading", "A.OnDisable", "A1.OnDisable", "A1.OnDestroy", "A.OnDestroy",
                              "C.OnDestroy", "A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "C.Awake", "sys.OnSceneLoaded"}));
    // The handle goes empty with its target, even though the new scene has an object of the same
    // name.
    EXPECT_FALSE(oldA);
    EXPECT_EQ(GetWorld().ActiveSceneName(), "test/Lifecycle");
    // A, A1, B, B1 and C; a larger count would mean that old objects had stayed behind.
    EXPECT_EQ(GetWorld().Objects().size(), 5u);

    m_headless.Step();
    const Log next = TakeLog();
    ASSERT_GE(next.size(), 3u);
    // Entry 0 is sys.OnInput, so the Starts of the new scene's objects begin at index 1.
    EXPECT_EQ((Log{next[1], next[2]}), (Log{"A.Start", "A1.Start"}));
}

}  // namespace
}  // namespace Engine::Testing
