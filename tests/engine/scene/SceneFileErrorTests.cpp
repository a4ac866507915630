/*
 * Checks that a scene file with a fault is refused as a whole: one log line gives the place of the
 * fault, and the scene already running stays as it was. A table pairs small JSON texts with the
 * line each must log. One loop writes a row's files to a temporary content folder, loads a good
 * scene and then asks for the bad one, once directly and once through a frame. Where the text
 * parses, the same document also goes straight to SceneLoader, whose message must agree. A last
 * test repairs a faulty prefab and loads it again.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/reflect/JsonText.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/engine/scene/TempContent.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

/// Replaces "{content}" with the content folder in an expected message.
std::string WithContent(std::string text, const std::string& folder)
{
    // Only the first marker is replaced, which is enough as no row holds more than one. Text
    // without a marker comes back unchanged, so every row can pass through here.
    const std::string key = "{content}";
    if (auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), folder);
    return text;
}

// Wraps object entries, with any commas between them supplied by the caller, as raw text. Text can
// hold what a JSON value could not, such as the same key twice.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

/// An object "n" holding `levels` - 1 levels of children named "n".
std::string NestedChildren(int levels)
{
    // The first loop opens every level and the second closes them, so the innermost object has an
    // empty list: 2 levels give {"name": "n", "children": [{"name": "n", "children": []}]}.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

/// "n/n/.../n" with `levels` names.
std::string NestedPath(int levels)
{
    std::string path = "n";
    for (int i = 1; i < levels; ++i) path += "/n";
    return path;
}

/// An object "Thing" with `count` unknown keys "k<count - 1>" down to "k0", written last to first.
std::string ManyKeys(int count)
{
    // A count of 2 gives {"name": "Thing", "k1": 0, "k0": 0}. With 40 keys the text starts at k39
    // and ends at k0, while k0 sorts first, so a loader that reported keys in file order would
    // name k39 and fail the row.
    std::string text = R"({"name": "Thing")";
    for (int i = count - 1; i >= 0; --i) text += R"(, "k)" + std::to_string(i) + R"(": 0)";
    return text + "}";
}

// Each row writes scenes/Bad.json (and any prefabs it needs) and names the error line the load must log.
struct BadFileCase {
    const char* name;
    // Path and text pairs. Keep scenes/Bad.json last: the check of the same document built in code
    // looks at the last entry and is skipped if that is another file. An empty list makes the
    // scene file itself missing.
    Files files;
    std::string expected;
};

class SceneFileErrorTest : public SceneFixture {};

// Places in the messages are paths of object names. A fault inside a prefab is told as a chain:
// the placed object, the prefab, its file, then a path that starts again at the prefab's root. A
// child without a name appears as "GameObject", as in "Loop/GameObject".
TEST_F(SceneFileErrorTest, FaultyFileFailsWithItsPlaceAndLoadsNothing)
{
    const std::string prefix = R"(Scene "Bad" could not be loaded: scenes/Bad.json: )";
    // The expected numbers follow from the texts. For the 10,000 lists, the text before the first
    // bracket takes 12 columns and its brace is level 1, so the 128th bracket is level 129 and
    // stands at column 12 + 128 = 140. Children nested 60 deep stop at the 49th name, one past the
    // limit of 48. The list of 100 levels stays under 128, so it gets as far as the entry check,
    // and its excerpt is 57 brackets plus "...", 60 characters. List items count from 0: "item 1"
    // is the second.
    const BadFileCase cases[] = {
        {"unknown component type",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Nope"}]})")}},
         prefix + R"(object "Thing": unknown component type "Nope")"},
        {"unknown component type on a grandchild",
         {{"scenes/Bad.json",
           Scene(R"({"name": "Root", "children": [{"name": "Child", "children": [{"name": "Leaf", "components": [{"type": "Nope"}]}]}]})")}},
         prefix + R"(object "Root/Child/Leaf": unknown component type "Nope")"},
        {"unknown field",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_speed": 3}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_speed": unknown field)"},
        {"wrong kind of value, on a child",
         {{"scenes/Bad.json",
           Scene(R"({"name": "Root", "children": [{"name": "Child", "components": [{"type": "Recorder", "m_value": "fast"}]}]})")}},
         prefix + R"(object "Root/Child", component Recorder, field "m_value": expected a whole number, found "fast")"},
        {"number too large for its field",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_value": 3000000000}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_value": expected a whole number from -2147483648 to 2147483647, found 3000000000)"},
        {"wrong kind of list item",
         {{"scenes/Bad.json", Scene(R"({"id": "a", "name": "Thing", "components": [{"type": "Recorder", "m_list": [{"ref": "a"}, 3]}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_list": item 1: expected a reference like {"ref": "id"} or {"prefab": "path"}, found 3)"},
        {"dangling reference",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_target": {"ref": "ghost"}}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_target": dangling reference: no object with id "ghost" in this file)"},
        {"reference to an object without the component",
         {{"scenes/Bad.json", Scene(R"({"id": "bare", "name": "Bare"}, {"name": "Thing", "components": [{"type": "Recorder", "m_peer": {"ref": "bare"}}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_peer": object "Bare" has no component of type Recorder)"},
        // A file is walked as a tape, a document built in code as a library value: both meet an object's
        // keys in key order, each once with its later value.
        {"two unknown keys, the first in key order named",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "zeta": 1, "alpha": 2})")}},
         prefix + R"(object "Thing": unknown key "alpha")"},
        {"more keys than an object usually holds, still in key order",
         {{"scenes/Bad.json", Scene(ManyKeys(40))}},
         prefix + R"(object "Thing": unknown key "k0")"},
        {"a key given twice, the later value read",
         {{"scenes/Bad.json", Scene(R"({"name": 5, "name": "Thing", "position": [1, 2], "position": [1, 2, 3], "scale": [1]})")}},
         prefix + R"(object "Thing": "scale" must be an array of 3 numbers)"},
        {"two faulty fields, the first in key order named",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_value": "fast", "m_list": 3}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_list": expected a list, found 3)"},
        {"a field given twice, the later value read",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_value": "fast", "m_value": 3, "m_value": true}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_value": expected a whole number, found true)"},
        {"wrong kind of object name",
         {{"scenes/Bad.json", Scene(R"({"name": 5})")}},
         prefix + R"(object "5": "name" must be a string)"},
        {"wrong kind of placement",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "position": [1, 2]})")}},
         prefix + R"(object "Thing": "position" must be an array of 3 numbers)"},
        {"wrong kind of enabled flag",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "enabled": "yes"}]})")}},
         prefix + R"(object "Thing": component Recorder: "enabled" must be true or false)"},
        {"id used twice",
         {{"scenes/Bad.json", Scene(R"({"id": "x", "name": "A"}, {"id": "x", "name": "B"})")}},
         prefix + R"(object "B": the id "x" is used twice)"},
        {"bad JSON",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Thing",}]})"}},
         prefix + "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 31: syntax error while parsing "
                  "object key - unexpected '}'; expected string literal"},
        {"a prefab that contains itself",
         {{"prefabs/QaLoop.json", Scene(R"({"name": "Loop", "children": [{"prefab": "prefabs/QaLoop"}]})")},
          {"scenes/Bad.json", Scene(R"({"name": "Placed", "prefab": "prefabs/QaLoop"})")}},
         prefix + R"(object "Placed": prefab "prefabs/QaLoop": prefabs/QaLoop.json: object "Loop/GameObject": prefab "prefabs/QaLoop": )"
                  "prefabs/QaLoop.json: the prefab contains itself"},
        {"a prefab that contains itself through another",
         {{"prefabs/QaPing.json", Scene(R"({"name": "Ping", "children": [{"name": "ToPong", "prefab": "prefabs/QaPong"}]})")},
          {"prefabs/QaPong.json", Scene(R"({"name": "Pong", "children": [{"name": "ToPing", "prefab": "prefabs/QaPing"}]})")},
          {"scenes/Bad.json", Scene(R"({"name": "Placed", "prefab": "prefabs/QaPing"})")}},
         prefix + R"(object "Placed": prefab "prefabs/QaPing": prefabs/QaPing.json: object "Ping/ToPong": prefab "prefabs/QaPong": )"
                  R"(prefabs/QaPong.json: object "Pong/ToPing": prefab "prefabs/QaPing": prefabs/QaPing.json: the prefab contains itself)"},
        {"override of an object the prefab lacks",
         {{"prefabs/QaRig.json", Scene(R"({"name": "Rig", "children": [{"name": "Body"}]})")},
          {"scenes/Bad.json", Scene(R"({"name": "Placed", "prefab": "prefabs/QaRig", "overrides": {"Body/Seat": {"active": false}}})")}},
         prefix + R"(object "Placed": override "Body/Seat": no such object in the prefab)"},
        {"override with an unknown key",
         {{"prefabs/QaRig.json", Scene(R"({"name": "Rig", "children": [{"name": "Body"}]})")},
          {"scenes/Bad.json", Scene(R"({"name": "Placed", "prefab": "prefabs/QaRig", "overrides": {"Body": {"colour": 1}}})")}},
         prefix + R"(object "Placed": override "Body": unknown key "colour")"},
        {"overrides without a prefab",
         {{"scenes/Bad.json", Scene(R"({"name": "Placed", "overrides": {}})")}},
         prefix + R"(object "Placed": "overrides" needs a "prefab" to override)"},
        {"missing prefab",
         {{"scenes/Bad.json", Scene(R"({"name": "Placed", "prefab": "prefabs/QaMissing"})")}},
         prefix + R"(object "Placed": prefab "prefabs/QaMissing": prefabs/QaMissing.json: file not found in {content})"},
        {"missing prefab in a list read on first use",
         {{"prefabs/QaListed.json", Scene(R"({"name": "Listed"})")},
          {"scenes/Bad.json", Scene(R"({"name": "Thing", "components": [{"type": "Recorder", "m_templates": [{"prefab": "prefabs/QaListed"}, {"prefab": "prefabs/QaUnlisted"}]}]})")}},
         prefix + R"(object "Thing", component Recorder, field "m_templates": item 1: prefab "prefabs/QaUnlisted": prefabs/QaUnlisted.json: file not found in {content})"},
        {"missing scene file", {}, R"(Scene "Bad" could not be loaded: scenes/Bad.json: file not found in {content})"},
        {"placement beyond a float's range",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "position": [0, 1e39, 0]})")}},
         prefix + R"(object "Thing": "position" must be an array of 3 numbers within the range of a float)"},
        {"number beyond a double's range",
         {{"scenes/Bad.json", Scene(R"({"name": "Thing", "position": [0, 7E88888888888, 0]})")}},
         prefix + "not valid JSON: a number out of range: [json.exception.out_of_range.406] number overflow parsing '7E88888888888'"},
        {"children nested past the limit", {{"scenes/Bad.json", Scene(NestedChildren(60))}},
         prefix + R"(object ")" + NestedPath(49) + R"(": objects nested deeper than 48 ("children" inside "children"))"},
        // 10,000 levels of lists: refused before the parser or any writer walks them.
        {"lists nested past the limit",
         {{"scenes/Bad.json", R"({"objects": )" + std::string(10000, '[') + std::string(10000, ']') + "}"}},
         prefix + "nested deeper than 128 at line 1, column 140"},
        {"an object entry that is a deep list, quoted in part",
         {{"scenes/Bad.json", R"({"objects": [)" + std::string(100, '[') + std::string(100, ']') + "]}"}},
         prefix + "an object entry must be a JSON object, found " + std::string(57, '[') + "..."},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool deferred : {false, true}) {
            SCOPED_TRACE(deferred ? "requested during a frame" : "loaded at once");
            HeadlessWorld headless;
            TempContent content;
            content.Write("scenes/Good.json", Scene(R"({"name": "Keeper", "components": [{"type": "Recorder"}]})"));
            for (const auto& [path, text] : c.files) content.Write(path, text);
            ASSERT_TRUE(headless.LoadScene("Good"));
            // Gets the Keeper's first frame out of the way. Otherwise its one-time Start would
            // turn up in the hook log of the deferred pass, which expects just the three hooks of
            // a later frame.
            headless.Step();
            // A handle rather than a plain pointer, so it can still be tested after the failed
            // load, when the Keeper might be gone.
            Handle<Recorder> keeper(headless.GetWorld().FindObjectOfType<Recorder>());
            HookLog().clear();
            headless.Log().Clear();

            if (deferred) {
                // This only asks for the load; the Step after it carries it out, and the failure
                // shows in the log instead of a return value. The call names no world: the test
                // counts on it reaching `headless`, not the fixture's own world, which exists at
                // the same time.
                SceneManager::LoadScene("Bad");
                headless.Step();
            } else {
                EXPECT_FALSE(headless.LoadScene("Bad"));
            }
            // The full list of lines is compared, so a second message about the same fault fails
            // the row too.
            EXPECT_EQ(headless.Log().Texts(), (Log{WithContent(c.expected, content.Root().string())}));
            nlohmann::json document;
            // One comparison per row is enough, so the deferred pass skips it. The empty() test
            // must come before back(), which is undefined on an empty vector. Text that
            // TryParseJson refuses gives no document to compare.
            if (!deferred && !c.files.empty() && c.files.back().first == "scenes/Bad.json" &&
                TryParseJson(c.files.back().second, document)) {
                // The same document built in code fails the same way.
                std::string error;
                // The content comes from `document`, yet the error must still begin with the path
                // passed here. The words about the scene "Bad" are not part of that error, so the
                // next check puts them in front.
                EXPECT_EQ(SceneLoader::LoadDocument(document, "scenes/Bad.json", error), nullptr);
                EXPECT_EQ(R"(Scene "Bad" could not be loaded: )" + error, WithContent(c.expected, content.Root().string()));
            }
            // The old scene must be untouched: same name, Keeper alive, and a single object in the
            // world, so nothing built before the fault was found is left behind.
            EXPECT_EQ(headless.GetWorld().ActiveSceneName(), "Good");
            EXPECT_TRUE(keeper);
            EXPECT_EQ(headless.GetWorld().Objects().size(), 1u);
            // The keeper only ran its frame, if there was one (the second frame, with a physics step).
            const Log frame = deferred ? Log{"Keeper.FixedUpdate", "Keeper.Update", "Keeper.LateUpdate"} : Log{};
            // An OnDisable or OnDestroy here would mean the old scene was being taken down before
            // the new one had proved loadable.
            EXPECT_EQ(TakeLog(), frame);
        }
    }
}

// A failed load must not block a later one. The prefab first contains itself, so the scene that
// places it fails; then the file is replaced under the same path by one without the loop.
TEST_F(SceneFileErrorTest, FaultyPrefabCanBeLoadedOnceItIsFixed)
{
    TempContent content;
    content.Write("prefabs/QaFixed.json", Scene(R"({"name": "Fixed", "children": [{"prefab": "prefabs/QaFixed"}]})"));
    // The entry gives no name of its own, so the object takes the name of the prefab's root, which
    // the last check looks for.
    content.Write("scenes/UsesPrefab.json", Scene(R"({"prefab": "prefabs/QaFixed"})"));
    EXPECT_FALSE(m_headless.LoadScene("UsesPrefab"));
    content.Write("prefabs/QaFixed.json", Scene(R"({"name": "Fixed", "components": [{"type": "Recorder"}]})"));
    // Has to stand between the rewrite and the second load, so that the prefab is read from the
    // changed file and not answered from cached content.
    World::ClearContentCache();
    EXPECT_TRUE(m_headless.LoadScene("UsesPrefab"));
    EXPECT_NE(GetWorld().Find("Fixed"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
