// FindObjectsOfType / FindObjectOfType keep their result per type until the world's structure changes:
// after each kind of change a kept search must read exactly what a fresh walk of the objects reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/scene/SceneFixture.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

/// An interface a component reaches through a second base, so its pointer differs from the component's.
class ITagged {
public:
    virtual ~ITagged() = default;
    virtual std::string TagName() const = 0;
};

// With Component as the first base and ITagged as the second, a search for ITagged has to convert
// the pointer properly. Handing out the component's address unchanged would break both the
// comparison with the walk and the call to TagName().
class Tagged final : public Component, public ITagged {
public:
    std::string name;
    std::string TagName() const override { return name; }
    static void Reflect(TypeBuilder<Tagged>& t) { t.Field("name", &Tagged::name); }
};

/// What the searches must answer: live objects in creation order (active ones only unless
/// `includeInactive`), each object's matching components in order.
template <class T>
std::vector<T*> Walk(const World& world, bool includeInactive)
{
    // Built from Objects() and GetComponents() without any FindObject call, so it cannot share a
    // stale result with the searches it judges. ActiveInHierarchy() also leaves out an active
    // child of an inactive parent. The enabled state of a component plays no part.
    std::vector<T*> out;
    for (GameObject* o : world.Objects()) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

// The using lines make protected members of the fixture public, because the lambdas in the Change
// table work on a SearchTest from outside the class.
class SearchTest : public SceneFixture {
public:
    using SceneFixture::GetWorld;
    using SceneFixture::m_headless;

    // Plain pointers, set anew for each test by SetUp(). Once a test destroys one of these
    // objects, its pointer must not be used again.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* child = nullptr;
    GameObject* hidden = nullptr;

    void SetUp() override
    {
        // Creation order decides the expected lists: A, B, Child, Hidden with inactive objects
        // included, and A, B, Child without.
        a = Make("A");
        b = Make("B");
        child = Make("Child", b);
        hidden = Make("Hidden");
        hidden->SetActive(false);
    }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr)
    {
        GameObject* o = m_headless.Create(name, parent);
        // Both components go on every object, so each of the three searched types has a match on
        // it.
        o->AddComponent<Tagged>()->name = name;
        o->AddComponent<Recorder>();
        return o;
    }

    /// Every search variant against the walk; `when` names the step in failures.
    void ExpectSearchesMatch(const std::string& when)
    {
        for (const bool inactive : {false, true}) {
            SCOPED_TRACE(when + (inactive ? " (inactive included)" : ""));
            const auto tagged = Walk<ITagged>(GetWorld(), inactive);
            EXPECT_EQ(GetWorld().FindObjectsOfType<ITagged>(inactive), tagged);
            // The single search must give the first entry of the list search, or null when nothing
            // matches.
            EXPECT_EQ(GetWorld().FindObjectOfType<ITagged>(inactive), tagged.empty() ? nullptr : tagged.front());
            EXPECT_EQ(GetWorld().FindObjectsOfType<Recorder>(inactive), Walk<Recorder>(GetWorld(), inactive));
            EXPECT_EQ(GetWorld().FindObjectsOfType<Tagged>(inactive), Walk<Tagged>(GetWorld(), inactive));
        }
    }

    std::vector<std::string> Names(bool includeInactive)
    {
        std::vector<std::string> out;
        for (const ITagged* t : GetWorld().FindObjectsOfType<ITagged>(includeInactive)) out.push_back(t->TagName());
        return out;
    }
};

struct Change {
    const char* name;
    std::function<void(SearchTest&)> apply;
    // GoogleTest finds this by argument lookup and prints the row's name in failures instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
};

class SearchChangeTest : public SearchTest, public ::testing::WithParamInterface<Change> {};

TEST_P(SearchChangeTest, KeptSearchesFollowTheChange)
{
    ExpectSearchesMatch("before");  // keeps every search
    const auto before = Names(true);
    const auto beforeActive = Names(false);
    GetParam().apply(*this);
    ExpectSearchesMatch("after");
    // Guards against a row that does nothing and so passes for free. Either list may be the one
    // that differs: activating Hidden leaves the full list alone and adds to the active one, while
    // a component added to Hidden changes only the full list.
    EXPECT_TRUE(Names(true) != before || Names(false) != beforeActive) << "the change changed nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SearchChangeTest,
    ::testing::Values(
        Change{"ComponentAdded", [](SearchTest& t) { t.a->AddComponent<Tagged>()->name = "A2"; }},
        Change{"ComponentAddedWhileInactive", [](SearchTest& t) { t.hidden->AddComponent<Tagged>()->name = "H2"; }},
        Change{"ObjectCreated", [](SearchTest& t) { t.Make("New"); }},
        Change{"ObjectCopied", [](SearchTest& t) { t.GetWorld().Instantiate(*t.b); }},
        Change{"ParentDeactivated", [](SearchTest& t) { t.b->SetActive(false); }},
        Change{"ObjectActivated", [](SearchTest& t) { t.hidden->SetActive(true); }},
        Change{"MovedUnderAnInactiveParent", [](SearchTest& t) { t.a->GetTransform().SetParent(&t.hidden->GetTransform()); }},
        Change{"MovedOutOfAnInactiveParent",
               [](SearchTest& t) {
                   GameObject* inner = t.Make("Inner", t.hidden);
                   // Making Inner has already changed the structure, so the searches are kept
                   // again here. That leaves the move as the one change between this check and the
                   // last, and a move that failed to renew the searches would show.
                   t.ExpectSearchesMatch("before the move");
                   inner->GetTransform().SetParent(nullptr);
               }},
        Change{"ObjectDestroyedAtTheFramesEnd",
               [](SearchTest& t) {
                   t.GetWorld().Destroy(t.b);
                   // Destroy() leaves the removal to the end of the frame, so a frame has to run
                   // before the lists can differ.
                   t.m_headless.Step();
               }},
        Change{"ObjectDestroyedAtOnce", [](SearchTest& t) { t.GetWorld().DestroyImmediate(t.a); }},
        Change{"ComponentDestroyedAtOnce", [](SearchTest& t) { t.GetWorld().DestroyImmediate(t.child->GetComponent<Tagged>()); }},
        Change{"ComponentDestroyedAtTheFramesEnd",
               [](SearchTest& t) {
                   t.GetWorld().Destroy(t.a->GetComponent<Tagged>());
                   t.m_headless.Step();
               }},
        Change{"SceneLoaded",
               [](SearchTest& t) {
                   t.GetWorld().RegisterScene("Other", [&t](World&) { t.Make("Loaded"); });
                   t.GetWorld().LoadSceneNow("Other");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, SearchesFromInsideDestructionHooksSeeTheDestructionSoFar)
{
    // B's recorder searches while B and its child are being destroyed: each step of the destruction is
    // seen at once, not an earlier kept list.
    std::vector<std::string> seen;
    b->GetComponent<Recorder>()->actions["OnDisable"] = [&](Recorder&) { ExpectSearchesMatch("OnDisable"); };
    b->GetComponent<Recorder>()->actions["OnDestroy"] = [&](Recorder&) {
        ExpectSearchesMatch("OnDestroy");
        // By the time B's own OnDestroy runs, neither B nor its child may be found, which leaves A
        // and Hidden. `seen` starts empty, so a hook that never ran would fail the check too.
        seen = Names(true);
    };
    // Fills the kept lists while B is still whole; without this the hooks would have no earlier
    // result to be misled by.
    ExpectSearchesMatch("before");
    GetWorld().DestroyImmediate(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "Hidden"}));
    ExpectSearchesMatch("after");

    // A component destroyed on its own: its OnDestroy no longer finds it.
    Recorder* recorder = a->GetComponent<Recorder>();
    // Starts as true so that the test fails if the hook is never called.
    bool foundItself = true;
    recorder->actions["OnDestroy"] = [&](Recorder& self) {
        ExpectSearchesMatch("component's OnDestroy");
        const auto found = GetWorld().FindObjectsOfType<Recorder>(true);
        foundItself = std::find(found.begin(), found.end(), &self) != found.end();
    };
    GetWorld().DestroyImmediate(recorder);
    EXPECT_FALSE(foundItself);
}

TEST_F(SearchTest, AFrameWithoutChangesKeepsTheSearchAndItsOrder)
{
    // The number itself does not matter, just that it stays equal. Moving an object in space,
    // disabling a component and running frames must all leave it alone, as none of them changes
    // which components a search returns.
    const std::uint64_t version = GetWorld().StructureVersion();
    EXPECT_EQ(Names(false), (std::vector<std::string>{"A", "B", "Child"}));
    a->GetTransform().SetPosition({1, 2, 3});
    a->GetComponent<Recorder>()->SetEnabled(false);  // disabled components are still found
    m_headless.Step(3);
    EXPECT_EQ(GetWorld().StructureVersion(), version);
    EXPECT_EQ(Names(false), (std::vector<std::string>{"A", "B", "Child"}));
    ExpectSearchesMatch("after quiet frames");
}

}  // namespace
