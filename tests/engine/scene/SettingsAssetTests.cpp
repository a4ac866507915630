/*
 * Checks settings assets: JSON files under resources/ that Resources::Load turns into shared
 * objects. Tests write files to a temporary content folder, load them by name without folder or
 * extension, and compare pointers to show that an asset loaded directly, through a link or through
 * a scene component is one and the same object. The faulty files must give nullptr and a log line
 * with the place of the fault. Loaded assets are kept between calls, so a test that rewrites a
 * file it has loaded before must mind what is still cached.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/engine/scene/TempContent.h"

namespace Engine::Testing {
namespace {

using Log = std::vector<std::string>;

/// A settings asset with a value, a link to another asset and a prefab reference.
class QaTuning : public ScriptableObject {
public:
    float m_speed = 1.0f;
    int m_count = 0;
    // Shared ownership: an asset keeps the one it links to alive. Two assets linked in a ring
    // would therefore keep each other alive until one link is cleared.
    std::shared_ptr<QaTuning> m_next;
    Handle<GameObject> m_prefab;
    // Counts OnEnable() calls. It is left out of Reflect(), so it is no field that an asset file
    // could set.
    int enables = 0;

    // The names given here are the keys an asset file may use besides "type"; a misspelt one such
    // as "m_sped" is reported as an unknown field.
    static void Reflect(TypeBuilder<QaTuning>& t)
    {
        t.Field("m_speed", &QaTuning::m_speed);
        t.Field("m_count", &QaTuning::m_count);
        t.Field("m_next", &QaTuning::m_next);
        t.Field("m_prefab", &QaTuning::m_prefab);
    }
    void OnEnable() override { ++enables; }
};

/// A component that holds a settings asset.
class QaTuned : public Component {
public:
    std::shared_ptr<QaTuning> m_tuning;
    static void Reflect(TypeBuilder<QaTuned>& t) { t.Field("m_tuning", &QaTuned::m_tuning); }
};

class SettingsAssetTest : public SceneFixture {
protected:
    SettingsAssetTest()
    {
        // Files name their type by these strings, so both must be registered before a test loads
        // anything.
        RegisterType<QaTuning>("QaTuning");
        RegisterType<QaTuned>("QaTuned");
    }
    TempContent m_content;
};

TEST_F(SettingsAssetTest, AssetLoadsOnceAndIsShared)
{
    m_content.Write("prefabs/QaAssetPrefab.json", R"({"objects": [{"name": "FromAsset"}]})");
    // Fast links to Slow, which is written after it. The order of writing is free, as nothing is
    // read until the first Load.
    m_content.Write("resources/Fast.json", R"({"type": "QaTuning", "m_speed": 2.5, "m_next": {"asset": "Slow"},
        "m_prefab": {"prefab": "prefabs/QaAssetPrefab"}})");
    m_content.Write("resources/Slow.json", R"({"type": "QaTuning", "m_speed": 0.5, "m_count": 3})");
    auto fast = Resources::Load<QaTuning>("Fast");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast, Resources::Load<QaTuning>("Fast"));
    EXPECT_EQ(fast->Name(), "Fast");
    EXPECT_FLOAT_EQ(fast->m_speed, 2.5f);
    // Still 1 after two loads: the second gave back the kept object and did not enable it again.
    EXPECT_EQ(fast->enables, 1);
    ASSERT_TRUE(fast->m_next);
    // The link was resolved to the same object that a direct load gives, not to a private copy.
    EXPECT_EQ(fast->m_next, Resources::Load<QaTuning>("Slow"));
    EXPECT_EQ(fast->m_next->m_count, 3);
    ASSERT_TRUE(fast->m_prefab);
    EXPECT_EQ(fast->m_prefab->Name(), "FromAsset");
    EXPECT_TRUE(fast->m_prefab->IsTemplate());

    // Asking for a name without a file is no error: the result is null and, as the last check
    // shows, nothing is logged. A link to a missing asset inside a file does log a line.
    EXPECT_EQ(Resources::Load<QaTuning>("Nowhere"), nullptr);
    EXPECT_EQ(Resources::Load<ScriptableObject>("Fast"), fast);
    EXPECT_TRUE(m_headless.Log().Texts().empty());
}

TEST_F(SettingsAssetTest, SceneComponentsShareTheLoadedAsset)
{
    m_content.Write("resources/Shared.json", R"({"type": "QaTuning", "m_count": 9})");
    m_content.Write("scenes/Tuned.json", R"({"objects": [{"name": "A", "components": [{"type": "QaTuned", "m_tuning": {"asset": "Shared"}}]},
        {"name": "B", "components": [{"type": "QaTuned", "m_tuning": {"asset": "Shared"}}]}]})");
    ASSERT_TRUE(m_headless.LoadScene("Tuned"));
    auto* a = GetWorld().Find("A")->GetComponent<QaTuned>();
    auto* b = GetWorld().Find("B")->GetComponent<QaTuned>();
    // Must come first: two null pointers would compare equal and let the next check pass with no
    // asset loaded.
    ASSERT_TRUE(a->m_tuning);
    EXPECT_EQ(a->m_tuning, b->m_tuning);
    EXPECT_EQ(a->m_tuning, Resources::Load<QaTuning>("Shared"));
    // Copying an object copies its reference to the asset, not the asset, so the copy shares the
    // settings too.
    EXPECT_EQ(Instantiate(a->GetGameObject())->GetComponent<QaTuned>()->m_tuning, a->m_tuning);
}

TEST_F(SettingsAssetTest, CodeMadeAssetStandsInForAFile)
{
    auto made = std::make_shared<QaTuning>();
    made->m_count = 4;
    // No file is written here. Adding the object makes it loadable under this name, and also gives
    // it the name that the last check reads.
    Resources::Add("Made", made);
    EXPECT_EQ(Resources::Load<QaTuning>("Made"), made);
    EXPECT_EQ(made->Name(), "Made");
}

// Each row writes resources/Broken.json (and what it needs); the load gives nullptr and logs the line.
struct BrokenAssetCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    // Compared with the last line logged, so a row does not mind lines that come before it.
    std::string expected;
};

TEST_F(SettingsAssetTest, FaultyAssetFileLogsItsPlaceAndGivesNothing)
{
    // The expected columns can be counted from the texts. The broken JSON is 20 characters long,
    // so its end is met at column 21. In the last row 32 characters come before the first bracket
    // and the outer brace is level 1, so the 128th bracket is level 129, at column 32 + 128 = 160.
    // The value 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it
    // parses and is refused by the field.
    const BrokenAssetCase cases[] = {
        {"unknown field", {{"resources/Broken.json", R"({"type": "QaTuning", "m_sped": 2})"}},
         R"(resources/Broken.json: QaTuning, field "m_sped": unknown field)"},
        {"wrong kind of value", {{"resources/Broken.json", R"({"type": "QaTuning", "m_speed": "fast"})"}},
         R"(resources/Broken.json: QaTuning, field "m_speed": expected a number, found "fast")"},
        {"unknown type", {{"resources/Broken.json", R"({"type": "Nope"})"}}, R"(resources/Broken.json: unknown asset type "Nope")"},
        {"a component type is no asset", {{"resources/Broken.json", R"({"type": "QaTuned"})"}},
         R"(resources/Broken.json: unknown asset type "QaTuned")"},
        {"no type", {{"resources/Broken.json", R"({"m_speed": 1})"}}, R"(resources/Broken.json: an asset file needs a "type" string)"},
        {"bad JSON", {{"resources/Broken.json", R"({"type": "QaTuning",)"}},
         "resources/Broken.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 21: syntax error "
         "while parsing object key - unexpected end of input; expected string literal"},
        {"missing linked asset", {{"resources/Broken.json", R"({"type": "QaTuning", "m_next": {"asset": "Ghost"}})"}},
         R"(resources/Broken.json: QaTuning, field "m_next": asset "Ghost": not found)"},
        {"asset that links to itself", {{"resources/Broken.json", R"({"type": "QaTuning", "m_next": {"asset": "Broken"}})"}},
         R"(resources/Broken.json: QaTuning, field "m_next": asset "Broken": resources/Broken.json: the asset refers to itself)"},
        {"scene object reference", {{"resources/Broken.json", R"({"type": "QaTuning", "m_prefab": {"ref": "x"}})"}},
         R"(resources/Broken.json: QaTuning, field "m_prefab": settings assets can't refer to scene objects ("x"))"},
        {"number beyond a float's range", {{"resources/Broken.json", R"({"type": "QaTuning", "m_speed": 1e39})"}},
         R"(resources/Broken.json: QaTuning, field "m_speed": expected a number within the range of a float, found 1e+39)"},
        {"whole number beyond an int's range", {{"resources/Broken.json", R"({"type": "QaTuning", "m_count": -3000000000})"}},
         R"(resources/Broken.json: QaTuning, field "m_count": expected a whole number from -2147483648 to 2147483647, found -3000000000)"},
        // The excerpt of a deep value is cut without writing out the whole value.
        {"deep value quoted in part", {{"resources/Broken.json", R"({"type": "QaTuning", "m_speed": )" + std::string(100, '[') + std::string(100, ']') + "}"}},
         R"(resources/Broken.json: QaTuning, field "m_speed": expected a number, found )" + std::string(57, '[') + "..."},
        // 10,000 nested lists: refused before the parser or any writer walks them.
        {"nesting past the limit", {{"resources/Broken.json", R"({"type": "QaTuning", "m_speed": )" + std::string(10000, '[') + std::string(10000, ']') + "}"}},
         "resources/Broken.json: nested deeper than 128 at line 1, column 160"},
    };
    for (const BrokenAssetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one world and write the same Broken.json, so what was loaded and logged
        // for the row before has to go first.
        Resources::ClearCache();
        m_headless.Log().Clear();
        for (const auto& [path, text] : c.files) m_content.Write(path, text);
        EXPECT_EQ(Resources::Load<QaTuning>("Broken"), nullptr);
        const Log lines = m_headless.Log().Texts();
        // Stops the test if nothing was logged, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.expected);
    }
}

TEST_F(SettingsAssetTest, AssetLinksMayFormACycleOnlyThroughCodeMadeAssets)
{
    m_content.Write("resources/Ping.json", R"({"type": "QaTuning", "m_next": {"asset": "Pong"}})");
    m_content.Write("resources/Pong.json", R"({"type": "QaTuning", "m_next": {"asset": "Ping"}})");
    // Loading Ping reads Pong, which asks for Ping while it is still being loaded. That is where
    // the ring is noticed, and each file on the way back adds its own place to the front of the
    // message.
    EXPECT_EQ(Resources::Load<QaTuning>("Ping"), nullptr);
    ASSERT_FALSE(m_headless.Log().Texts().empty());
    EXPECT_EQ(m_headless.Log().Texts().back(),
              R"(resources/Ping.json: QaTuning, field "m_next": asset "Pong": resources/Pong.json: QaTuning, field "m_next": )"
              R"(asset "Ping": resources/Ping.json: the asset refers to itself)");
    // Nothing stays marked as loading after the failure.
    m_content.Write("resources/Pong.json", R"({"type": "QaTuning", "m_count": 1})");
    // There is no ClearCache() before this load, so it also shows that the failed results of Ping
    // and Pong were not kept: both files are read again, and Pong no longer links back.
    EXPECT_NE(Resources::Load<QaTuning>("Ping"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
