// Template lists whose prefab files are read when an entry is first used, not with the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/PrefabHandle.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/engine/scene/TempContent.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

// Takes the objects as JSON text, separated by commas, and wraps them in the layout that scene and
// prefab files share.
std::string Objects(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

/// A one-object prefab whose Recorder holds `value`.
std::string ValuePrefab(const std::string& name, int value)
{
    return Objects(R"({"name": ")" + name + R"(", "components": [{"type": "Recorder", "m_value": )" + std::to_string(value) + "}]}");
}

// Gives -1 for a null object or one without a Recorder, so a failed Get shows up as a wrong value
// instead of a crash. The tests therefore store only positive values.
int ValueOf(const GameObject* object) { return object && object->GetComponent<Recorder>() ? object->GetComponent<Recorder>()->m_value : -1; }

class PrefabHandleTest : public SceneFixture {
protected:
    Recorder& RecorderOn(const std::string& name)
    {
        // Find reaches active objects only, which is enough here because these scenes have no
        // inactive ones.
        GameObject* object = GetWorld().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Recorder>();
    }
};

TEST_F(PrefabHandleTest, ListedPrefabIsReadAtFirstUseOncePerRunAndSharedByEveryReference)
{
    TempContent content;
    content.Write("prefabs/QaLazyA.json", ValuePrefab("A", 1));
    content.Write("prefabs/QaLazyB.json", ValuePrefab("B", 1));
    // Two fields name A, one of them with the ".json" spelling.
    content.Write("scenes/Lazy.json", Objects(R"(
        {"name": "List", "components": [{"type": "Recorder", "m_templates": [{"prefab": "prefabs/QaLazyA"}, {"prefab": "prefabs/QaLazyB"}, null]}]},
        {"name": "Other", "components": [{"type": "Recorder", "m_templates": [{"prefab": "prefabs/QaLazyA.json"}]}]})"));
    ASSERT_TRUE(m_headless.LoadScene("Lazy"));
    // Refers into the List object's Recorder, so it is good only until the next LoadScene. After
    // the reload below the list is fetched again.
    const std::vector<PrefabHandle>& listed = RecorderOn("List").m_templates;
    // The null entry keeps its slot, so the indices match the file. It is empty rather than
    // pending.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_TRUE(listed[0].IsPending());
    EXPECT_TRUE(listed[1].IsPending());
    EXPECT_FALSE(listed[2]);

    // Changed after the scene load and before the first use: the use sees the change.
    content.Write("prefabs/QaLazyA.json", ValuePrefab("A", 2));
    GameObject* a = listed[0].Get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsTemplate());
    // The value 2 proves that the file was read by this Get; a read during the scene load would
    // have given 1.
    EXPECT_EQ(ValueOf(a), 2);
    EXPECT_FALSE(listed[0].IsPending());
    EXPECT_TRUE(listed[1].IsPending()) << "using one entry reads no other";
    // The spelling with ".json" leads to the same template, not to a second one built from the
    // same file.
    EXPECT_EQ(RecorderOn("Other").m_templates[0].Get(), a);

    // A reload copies the references afresh; they reach the template already built, not the file.
    content.Write("prefabs/QaLazyA.json", ValuePrefab("A", 3));
    ASSERT_TRUE(m_headless.LoadScene("Lazy"));
    // Pending belongs to each reference and not to the prefab: this fresh copy has not been used
    // yet, although its template exists.
    EXPECT_TRUE(RecorderOn("List").m_templates[0].IsPending());
    EXPECT_EQ(RecorderOn("List").m_templates[0].Get(), a);
    // Still 2 and not 3, because the template outlives the scene and its file is not read again.
    EXPECT_EQ(ValueOf(a), 2);
    EXPECT_TRUE(m_headless.Log().Texts().empty());
}

TEST_F(PrefabHandleTest, PrefabThatCantBeReadFailsItsFirstUseOnlyAndIsLoggedOnce)
{
    struct Case {
        const char* why;
        std::string text;
        std::string fault;  // what the prefab's own read says, after "prefabs/<name>.json: "
    };
    // The messages are compared whole, so the first row also depends on the JSON library's
    // wording. Its column is the position of the brace after the trailing comma: 26 characters
    // come before it, so it is the 27th.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [{"name": "X",}]})",
         "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 27: syntax error while parsing object key - "
         "unexpected '}'; expected string literal"},
        {"unknown component", Objects(R"({"name": "X", "components": [{"type": "Nope"}]})"), R"(object "X": unknown component type "Nope")"},
        {"two roots", Objects(R"({"name": "X"}, {"name": "Y"})"), "a prefab file must hold exactly one root object, found 2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempContent content;
        // A fresh name for each row, so that no row can meet what an earlier row's read left
        // behind.
        const std::string name = "QaFaulty" + std::to_string(n++);
        content.Write("prefabs/" + name + ".json", c.text);
        content.Write("prefabs/QaFine.json", ValuePrefab("Fine", 4));
        content.Write("scenes/Faulty.json", Objects(R"({"name": "List", "components": [{"type": "Recorder", "m_templates": [{"prefab": "prefabs/QaFine"}, {"prefab": "prefabs/)" +
                                                    name + R"("}]}]})"));
        // The rows share one world and its log, so lines from the row before must go first.
        m_headless.Log().Clear();
        ASSERT_TRUE(m_headless.LoadScene("Faulty")) << "a listed prefab is not read with the scene";
        // The path appears twice: once as the reference spells it, then as the file that was read,
        // as in prefab "prefabs/QaFaulty0": prefabs/QaFaulty0.json: and the fault.
        const std::string expected = "prefab \"prefabs/" + name + "\": prefabs/" + name + ".json: " + c.fault;

        const std::vector<PrefabHandle>& listed = RecorderOn("List").m_templates;
        std::string error;
        // Load hands the reason back through error and logs nothing, while Get, used further down,
        // returns only null and writes the same text to the log.
        EXPECT_EQ(listed[1].Load(error), nullptr);
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(m_headless.Log().Texts().empty()) << "Load leaves the report to its caller";
        EXPECT_EQ(ValueOf(listed[0].Get()), 4) << "the other entries still read";

        // Another copy of the reference logs its failure on its first Get, and only then.
        ASSERT_TRUE(m_headless.LoadScene("Faulty"));
        const PrefabHandle& again = RecorderOn("List").m_templates[1];
        EXPECT_EQ(again.Get(), nullptr);
        EXPECT_FALSE(again);
        // Exactly one line, although the handle was also tested after its failed Get.
        EXPECT_EQ(m_headless.Log().Texts(), Log{expected});
    }
}

TEST_F(PrefabHandleTest, TemplatePlacedFromAHookRunsTheHooksAnEagerReferenceRuns)
{
    // The same prefab content, reached once through a plain handle (read with the scene) and once
    // through a listed reference (read inside the placer's Awake).
    const std::string level = Objects(R"({"name": "Level", "components": [{"type": "Recorder", "m_label": "level"}],
                                          "children": [{"name": "Goal", "components": [{"type": "Recorder", "m_label": "goal"}]}]})");
    TempContent content;
    content.Write("prefabs/QaEagerLevel.json", level);
    content.Write("prefabs/QaLazyLevel.json", level);
    content.Write("scenes/Eager.json", Objects(R"({"name": "Placer", "components": [{"type": "Recorder", "m_label": "placer", "m_target": {"prefab": "prefabs/QaEagerLevel"}}]},
                                                  {"name": "After", "components": [{"type": "Recorder", "m_label": "after"}]})"));
    content.Write("scenes/Lazy.json", Objects(R"({"name": "Placer", "components": [{"type": "Recorder", "m_label": "placer", "m_templates": [{"prefab": "prefabs/QaLazyLevel"}]}]},
                                                 {"name": "After", "components": [{"type": "Recorder", "m_label": "after"}]})"));
    Recorder::s_onAnyHook = [](Recorder& r, const std::string& hook) {
        // Only the placer's Awake may go on. The placed level runs its own hooks through this same
        // callback, nested inside the Instantiate call.
        if (r.m_label != "placer" || hook != "Awake") return;
        // The eager scene fills only m_target and the lazy one only m_templates, so an empty list
        // tells which scene is running.
        const GameObject* level = r.m_templates.empty() ? r.m_target.Get() : r.m_templates[0].Get();
        ASSERT_NE(level, nullptr);
        // The copy wakes and is enabled before this returns, which puts the hooks of level and
        // goal between the placer's Awake and its OnEnable.
        Instantiate(*level);
    };
    Log runs[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_headless.LoadScene(i == 0 ? "Eager" : "Lazy"));
        m_headless.Step();
        runs[i] = TakeLog();
        // Loading the second scene unloads the first, so OnDisable and OnDestroy would appear in
        // the second run only. The "Update" ending also covers FixedUpdate and LateUpdate, leaving
        // just the Awake, OnEnable and Start order to compare.
        std::erase_if(runs[i], [](const std::string& line) { return line.ends_with("Update") || line.ends_with("OnDisable") || line.ends_with("OnDestroy"); });
    }
    EXPECT_EQ(runs[1], runs[0]);
    // Starts follow the order of the OnEnable calls: level and goal were enabled inside the
    // placer's Awake, so they start before the placer itself.
    EXPECT_EQ(runs[1], (Log{"placer.Awake", "level.Awake", "level.OnEnable", "goal.Awake", "goal.OnEnable", "placer.OnEnable", "after.Awake",
                            "after.OnEnable", "level.Start", "goal.Start", "placer.Start", "after.Start"}));
    EXPECT_TRUE(m_headless.Log().Texts().empty());
}

TEST_F(PrefabHandleTest, ReferencesInsideATemplateResolveFromItsCopies)
{
    TempContent content;
    content.Write("prefabs/QaNestInner.json", ValuePrefab("Inner", 5));
    // A listed prefab, the prefab itself (no loop: nothing is read while the file is built) and an
    // object of the same file.
    content.Write("prefabs/QaNestOuter.json", Objects(R"({"name": "Outer", "components": [{"type": "Recorder",
        "m_templates": [{"prefab": "prefabs/QaNestInner"}, {"prefab": "prefabs/QaNestOuter"}, {"ref": "part"}]}],
        "children": [{"id": "part", "name": "Part"}]})"));
    content.Write("scenes/Nest.json", Objects(R"({"name": "Spawner", "components": [{"type": "Recorder", "m_templates": [{"prefab": "prefabs/QaNestOuter"}]}]})"));
    ASSERT_TRUE(m_headless.LoadScene("Nest"));

    const GameObject* outer = RecorderOn("Spawner").m_templates[0].Get();
    ASSERT_NE(outer, nullptr);
    // This list belongs to the template and not to a placed object, so it can still be compared
    // after the copy is made.
    const std::vector<PrefabHandle>& inTemplate = outer->GetComponent<Recorder>()->m_templates;
    EXPECT_TRUE(inTemplate[0].IsPending()) << "building the outer template reads no listed prefab";
    // A "ref" entry names an object of the same file, so in the template it gives the template's
    // own child.
    EXPECT_EQ(inTemplate[2].Get(), outer->Children().front());

    GameObject* placed = Instantiate(*outer);
    const std::vector<PrefabHandle>& inCopy = placed->GetComponent<Recorder>()->m_templates;
    ASSERT_EQ(inCopy.size(), 3u);
    const GameObject* inner = inCopy[0].Get();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->IsTemplate());
    EXPECT_EQ(ValueOf(inner), 5);
    // The template's own entry was pending until now. It arrives at the same inner template that
    // the copy's entry had read.
    EXPECT_EQ(inTemplate[0].Get(), inner);
    // A reference to the prefab itself stays on the template. It is not redirected to the copy,
    // unlike the "ref" entry checked next.
    EXPECT_EQ(inCopy[1].Get(), outer);
    EXPECT_EQ(inCopy[2].Get(), placed->Children().front()) << "an object of the file maps to the copy's own";
    EXPECT_TRUE(m_headless.Log().Texts().empty());
}

}  // namespace
}  // namespace Engine::Testing
