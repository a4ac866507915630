/*
 * Checks that copying a GameObject tree yields an independent tree: references inside the template
 * are redirected into the copy, references to outside objects are kept, and field values, tags,
 * enabled states and placement carry over. The same rules are then checked for scene files, where
 * objects, prefab instances and prefab references are built from JSON. The Recorder component
 * carries both the reference fields under test and the log of lifecycle hooks. Tests call
 * TakeLog() to empty that log after setup, so that a later TakeLog() returns just what the step
 * under test produced.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/engine/scene/TempContent.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

// Compares each component with a tolerance of 1e-4, since positions and directions that went
// through rotations carry float rounding.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

/// The first child with this name, or nullptr.
GameObject* Child(const GameObject& parent, const std::string& name)
{
    // Looks at direct children only; a match deeper in the tree is not found.
    for (GameObject* c : parent.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

class CopyTest : public SceneFixture {
protected:
    /// Template T with child K; T refers to K, K back to T and to an object outside the template.
    void BuildTemplate()
    {
        m_outside = CreateRecorded("Outside");
        m_source = CreateRecorded("T");
        m_sourceChild = CreateRecorded("K", &m_source->GetGameObject());
        m_source->m_target = &m_sourceChild->GetGameObject();
        m_source->m_peer = m_sourceChild;
        // One entry for each case a copy must handle: the template's root, an object inside it, an
        // object outside it, and null. The order matters because the tests check the entries by
        // index.
        m_source->m_list = {&m_source->GetGameObject(), &m_sourceChild->GetGameObject(), &m_outside->GetGameObject(), nullptr};
        m_source->m_value = 5;
        m_sourceChild->m_target = &m_source->GetGameObject();
        m_sourceChild->m_peer = m_outside;
        m_source->GetGameObject().SetTag("Player");
        m_sourceChild->GetGameObject().GetTransform().SetLocalPosition({1, 2, 3});
    }

    // Set by BuildTemplate and null in tests that don't call it.
    Recorder* m_outside = nullptr;
    Recorder* m_source = nullptr;
    Recorder* m_sourceChild = nullptr;
};

TEST_F(CopyTest, InstantiateRunsAwakeAndOnEnableOfTheCopyInsideTheCall)
{
    BuildTemplate();
    // Gives the source its first update before the copy exists, so that the two update counters
    // differ by one from here on.
    m_headless.Step();
    TakeLog();

    GameObject* copy = Instantiate(m_source->GetGameObject());
    // Marks the moment the call has returned. Since it comes last in the log, the hooks ran inside
    // Instantiate and were not put off to the next Step.
    HookLog().push_back("returned");
    EXPECT_EQ(TakeLog(), (Log{"T.Awake", "T.OnEnable", "K.Awake", "K.OnEnable", "returned"}));
    EXPECT_EQ(m_source->updates, 1);
    m_headless.Step();
    // The copy starts its own count: one update in the step after its creation, against two for
    // the source. A copied counter would read 2.
    EXPECT_EQ(copy->GetComponent<Recorder>()->updates, 1);
    EXPECT_EQ(m_source->updates, 2);
}

// The copy takes over the inactive state along with everything else, so its hooks stay silent
// until SetActive(true), which then runs them for the parent and the child in the usual order.
TEST_F(CopyTest, CopyOfAnInactiveTemplateWaitsForActivation)
{
    BuildTemplate();
    m_source->GetGameObject().SetActive(false);
    TakeLog();
    GameObject* copy = Instantiate(m_source->GetGameObject());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(TakeLog().empty());
    copy->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"T.Awake", "T.OnEnable", "K.Awake", "K.OnEnable"}));
}

TEST_F(CopyTest, ReferencesInsideTheCopyPointIntoItAndOthersStay)
{
    BuildTemplate();
    // Disabled before copying, so the check on rk below shows that the enabled state is copied
    // too.
    m_sourceChild->SetEnabled(false);
    GameObject* copy = Instantiate(m_source->GetGameObject());
    ASSERT_NE(copy, &m_source->GetGameObject());
    GameObject* copyChild = Child(*copy, "K");
    ASSERT_NE(copyChild, nullptr);
    Recorder* r = copy->GetComponent<Recorder>();
    Recorder* rk = copyChild->GetComponent<Recorder>();

    // References within the template must lead to the matching part of the copy. If they still led
    // to the source, changing or destroying the source would affect its copies.
    EXPECT_EQ(r->m_target.Get(), copyChild);
    EXPECT_EQ(r->m_peer.Get(), rk);
    ASSERT_EQ(r->m_list.size(), 4u);
    EXPECT_EQ(r->m_list[0].Get(), copy);
    EXPECT_EQ(r->m_list[1].Get(), copyChild);
    EXPECT_EQ(r->m_list[2].Get(), &m_outside->GetGameObject());
    EXPECT_EQ(r->m_list[3].Get(), nullptr);
    EXPECT_EQ(rk->m_target.Get(), copy);
    // The outside object has no counterpart in the copy, so this reference keeps its original
    // target.
    EXPECT_EQ(rk->m_peer.Get(), m_outside);

    EXPECT_EQ(r->m_value, 5);
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_FALSE(rk->Enabled());
    EXPECT_TRUE(Near(copyChild->GetTransform().LocalPosition(), {1, 2, 3}));
    // The source is untouched.
    EXPECT_EQ(m_source->m_target.Get(), &m_sourceChild->GetGameObject());
    EXPECT_EQ(m_sourceChild->m_target.Get(), &m_source->GetGameObject());
}

// Without a parent argument the copy becomes a root but stays where the source stood in the world,
// including the holder's offset and turn. With a parent it keeps the local placement instead, so
// it moves along with the new parent.
TEST_F(CopyTest, CopyKeepsLocalPlacementUnderAParentAndWorldPlacementAtTheRoot)
{
    GameObject* holder = m_headless.Create("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    holder->GetTransform().SetEulerAngles({0, 90, 0});
    GameObject* source = m_headless.Create("Source", holder);
    source->GetTransform().SetLocalPosition({0, 0, 2});
    GameObject* other = m_headless.Create("Other");
    other->GetTransform().SetPosition({0, 5, 0});

    GameObject* atRoot = Instantiate(*source);
    EXPECT_EQ(atRoot->Parent(), nullptr);
    EXPECT_TRUE(Near(atRoot->GetTransform().Position(), source->GetTransform().Position()));
    EXPECT_TRUE(Near(atRoot->GetTransform().Forward(), source->GetTransform().Forward()));

    GameObject* underOther = Instantiate(*source, other);
    EXPECT_EQ(underOther->Parent(), other);
    EXPECT_TRUE(Near(underOther->GetTransform().LocalPosition(), {0, 0, 2}));
    // The local offset (0, 0, 2) added to the new parent's position (0, 5, 0).
    EXPECT_TRUE(Near(underOther->GetTransform().Position(), {0, 5, 2}));

    // An explicit position and rotation are world values even with a parent: the result stands at
    // (1, 1, 1), not at (1, 6, 1). A 90 degree turn about Z carries the right vector from +X to
    // +Y.
    GameObject* placed = Instantiate(*source, glm::vec3(1, 1, 1), Transform::EulerToQuat({0, 0, 90}), other);
    EXPECT_TRUE(Near(placed->GetTransform().Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(placed->GetTransform().Right(), {0, 1, 0}));
}

// Loads the same scene twice because the second load replaces the objects of the first. A
// reference remembered from the first load would show up in the second pass as pointing at the
// wrong object.
TEST_F(CopyTest, SceneFileReferencesPointIntoTheLiveSceneOnEveryLoad)
{
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(m_headless.LoadScene("test/References"));
        GameObject* hub = GetWorld().Find("Hub");
        GameObject* leaf = GetWorld().Find("Leaf");
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(leaf, nullptr);
        Recorder* r = hub->GetComponent<Recorder>();
        EXPECT_EQ(r->m_target.Get(), leaf);
        EXPECT_EQ(r->m_peer.Get(), leaf->GetComponent<Recorder>());
        ASSERT_EQ(r->m_list.size(), 3u);
        EXPECT_EQ(r->m_list[0].Get(), hub);
        EXPECT_EQ(r->m_list[1].Get(), leaf);
        EXPECT_EQ(r->m_list[2].Get(), nullptr);
        EXPECT_EQ(leaf->GetComponent<Recorder>()->m_target.Get(), hub);
        EXPECT_EQ(leaf->GetComponent<Recorder>()->m_value, 7);
    }
}

// Covers the two ways a scene uses a prefab: placing an instance of it, and holding a reference to
// its template for later Instantiate calls.
TEST_F(CopyTest, PrefabInstancesAndPrefabReferencesCopyTheirTemplate)
{
    TempContent content;
    content.Write("prefabs/QaCopyLevel.json", R"({"objects": [
        {"id": "root", "name": "Level", "components": [{"type": "Recorder", "m_target": {"ref": "goal"}, "m_value": 1}],
         "children": [{"id": "goal", "name": "Goal", "tag": "FourthPhase"}]}]})");
    content.Write("scenes/Copies.json", R"({"objects": [
        {"prefab": "prefabs/QaCopyLevel", "name": "Placed", "position": [0, 0, 50],
         "components": [{"type": "Recorder", "m_value": 2}]},
        {"name": "Spawner", "components": [{"type": "Recorder", "m_label": "spawner", "m_target": {"prefab": "prefabs/QaCopyLevel"}}]}]})");
    ASSERT_TRUE(m_headless.LoadScene("Copies")) << m_headless.Log().Texts().back();

    GameObject* placed = GetWorld().Find("Placed");
    ASSERT_NE(placed, nullptr);
    Recorder* placedRecorder = placed->GetComponent<Recorder>();
    EXPECT_EQ(placed->GetComponents<Recorder>().size(), 1u);  // the override set fields; it added no second recorder
    // The scene's value 2 replaces the prefab's 1, while m_target, which the scene entry doesn't
    // mention, still comes from the prefab and leads to this instance's own Goal.
    EXPECT_EQ(placedRecorder->m_value, 2);
    EXPECT_EQ(placedRecorder->m_target.Get(), Child(*placed, "Goal"));
    EXPECT_TRUE(Near(placed->GetTransform().Position(), {0, 0, 50}));

    // A prefab reference points at the template, which never runs; copies of it do.
    GameObject* levelTemplate = GetWorld().Find("Spawner")->GetComponent<Recorder>()->m_target.Get();
    ASSERT_NE(levelTemplate, nullptr);
    EXPECT_TRUE(levelTemplate->IsTemplate());
    TakeLog();
    GameObject* level = Instantiate(*levelTemplate);
    // Only the root logs hooks, because Goal has no Recorder.
    EXPECT_EQ(TakeLog(), (Log{"Level.Awake", "Level.OnEnable"}));
    EXPECT_EQ(level->GetComponent<Recorder>()->m_target.Get(), Child(*level, "Goal"));
    // The value written in the prefab, not the 2 from the placed instance: overrides belong to
    // that instance and leave the template alone.
    EXPECT_EQ(level->GetComponent<Recorder>()->m_value, 1);
    // Three objects carry this tag now: the template's Goal and one in each of the two copies. The
    // search returns the one in the scene's placed instance, not the template's.
    EXPECT_EQ(GetWorld().FindWithTag("FourthPhase")->Parent(), placed);
}

// Override keys are paths of object names below the prefab's root, such as Body/Seat. An override
// can change fields of an existing component, add a component, or set the object's tag, position
// and active state.
TEST_F(CopyTest, OverridesChangeObjectsInsideAPlacedPrefab)
{
    TempContent content;
    content.Write("prefabs/QaTunedRig.json", R"({"objects": [
        {"id": "rig", "name": "Rig", "components": [{"type": "Recorder", "m_value": 1}],
         "children": [{"name": "Body", "children": [{"id": "seat", "name": "Seat", "components": [{"type": "Recorder", "m_value": 3, "m_target": {"ref": "rig"}}]}]},
                      {"name": "Spare", "active": false}]}]})");
    content.Write("scenes/Rigs.json", R"({"objects": [
        {"prefab": "prefabs/QaTunedRig", "name": "Tuned", "position": [0, 0, 10],
         "overrides": {"Body/Seat": {"position": [0, 2, 0], "tag": "Seat", "components": [{"type": "Recorder", "m_value": 9}]},
                       "Spare": {"active": true, "components": [{"type": "Recorder", "m_value": 5}]}}},
        {"prefab": "prefabs/QaTunedRig", "name": "Plain"}]})");
    ASSERT_TRUE(m_headless.LoadScene("Rigs")) << m_headless.Log().Texts().back();

    GameObject* tuned = GetWorld().Find("Tuned");
    ASSERT_NE(tuned, nullptr);
    ASSERT_NE(tuned->GetTransform().Find("Body/Seat"), nullptr);
    GameObject* seat = &tuned->GetTransform().Find("Body/Seat")->GetGameObject();
    ASSERT_EQ(seat->GetComponents<Recorder>().size(), 1u);  // changed in place, not added
    EXPECT_EQ(seat->GetComponent<Recorder>()->m_value, 9);
    EXPECT_EQ(seat->GetComponent<Recorder>()->m_target.Get(), tuned);  // references inside the copy still remapped
    EXPECT_EQ(seat->Tag(), "Seat");
    // The override's position is local: (0, 2, 0) under a Body that has no offset of its own,
    // inside a root placed at (0, 0, 10).
    EXPECT_TRUE(Near(seat->GetTransform().Position(), {0, 2, 10}));
    GameObject& spare = tuned->GetTransform().Find("Spare")->GetGameObject();
    EXPECT_TRUE(spare.ActiveSelf());
    EXPECT_EQ(spare.GetComponent<Recorder>()->m_value, 5);  // a component the template lacks is added

    // The template and other copies keep their own values.
    GameObject& plainSeat = GetWorld().Find("Plain")->GetTransform().Find("Body/Seat")->GetGameObject();
    EXPECT_EQ(plainSeat.GetComponent<Recorder>()->m_value, 3);
    EXPECT_FALSE(GetWorld().Find("Plain")->GetTransform().Find("Spare")->GetGameObject().ActiveSelf());
}

// The target object has two Recorders, so the reference is ambiguous. With or without a component
// name it must settle on the first in file order.
TEST_F(CopyTest, ComponentReferencePicksTheFirstMatchingComponent)
{
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": "pair", "name": "Pair", "components": [{"type": "Recorder", "m_label": "first"}, {"type": "Recorder", "m_label": "second"}]},
        {"name": "User", "components": [{"type": "Recorder", "m_peer": {"ref": "pair"}, "m_label": "plain"},
                                        {"type": "Recorder", "m_peer": {"ref": "pair", "component": "Recorder"}, "m_label": "named"}]}]})");
    std::string error;
    auto scene = SceneLoader::LoadDocument(document, "inline", error);
    ASSERT_TRUE(scene) << error;
    // The roots follow the order of the JSON array, so index 1 is User.
    const auto users = scene->roots[1]->GetComponents<Recorder>();
    ASSERT_EQ(users.size(), 2u);
    for (Recorder* user : users) {
        SCOPED_TRACE(user->m_label);
        ASSERT_TRUE(user->m_peer);
        EXPECT_EQ(user->m_peer->m_label, "first");
    }
}

}  // namespace
}  // namespace Engine::Testing
