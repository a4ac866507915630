/*
 * Pins down the exact wording of content errors and the limit on how much quoted content they may
 * hold. The free functions that build texts are compared directly with literals. Errors that are
 * reported rather than returned are read back from the log of a headless world, through a helper
 * that keeps only the error lines. The last test takes the whole path: it writes a faulty scene to
 * temporary content, loads it and checks the single error that results.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/ContentReport.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "tests/engine/scene/TempContent.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

class Gauge final : public Component {};

class ContentReportTest : public ::testing::Test {
protected:
    // Runs for every test of the fixture, so the same type may be registered more than once in a
    // process. Scenes refer to the component by this name.
    ContentReportTest() { RegisterType<Gauge>("Gauge"); }

    Gauge& MakeGauge(const std::string& objectName) { return *m_headless.Create(objectName)->AddComponent<Gauge>(); }
    std::vector<std::string> Errors()
    {
        std::vector<std::string> out;
        // Lines of other levels are skipped, so information or warnings logged along the way do
        // not upset the exact comparisons.
        for (const auto& line : m_headless.Log().Lines())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Built anew for each test, so the log starts without the errors of the test before.
    HeadlessWorld m_headless;
};

TEST_F(ContentReportTest, ComponentErrorsNameTheTypeAndTheObject)
{
    const Gauge& gauge = MakeGauge("Dial 2");
    EXPECT_EQ(ComponentPlace(gauge), R"(Gauge on "Dial 2")");
    EXPECT_EQ(ComponentText(gauge, "{} found no {}", "Start", "GameManager"), R"(Gauge on "Dial 2": Start found no GameManager)");

    // The place and the field name are put in front by ReportField; only the problem text is a
    // format, here filled with 3.
    ReportField(gauge, "m_levels", "entry {} is empty", 3);
    // A problem given as plain text is not a format: braces in it stay as they are.
    ReportField(gauge, "m_text", "is not set; the text \"{0}\" is not shown");
    const std::vector<std::string> expected = {R"(Gauge on "Dial 2": m_levels entry 3 is empty)",
                                               R"(Gauge on "Dial 2": m_text is not set; the text "{0}" is not shown)"};
    EXPECT_EQ(Errors(), expected);
}

TEST(ContentReportForms, EachFormHasOneWording)
{
    // Each text is built while the table is set up. The second argument of AssetMissing takes the
    // place of "not found", an empty kind drops out of the depth message, and braces that arrive
    // in a value are not read as a placeholder again.
    const struct {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        // form                      built                                              written
        {"file", FileText("scenes/Main.json", "unknown key \"{}\"", "objcts"), R"(scenes/Main.json: unknown key "objcts")"},
        {"field", FieldText("m_speed", "expected a number, found \"fast\""), R"(field "m_speed": expected a number, found "fast")"},
        {"asset of another type", AssetNotA("Skyline", "Material"), R"(asset "Skyline" is not a Material)"},
        {"asset missing", AssetMissing("AppsFlyerConfig"), R"(asset "AppsFlyerConfig": not found)"},
        {"asset unreadable", AssetMissing("Sky", "field \"m_tint\": unknown"), R"(asset "Sky": field "m_tint": unknown)"},
        {"depth of a kind", NestedDeeper("objects", 48), "objects nested deeper than 48"},
        {"depth alone", NestedDeeper({}, 128), "nested deeper than 128"},
        {"braces in a value", ContentText("unknown key \"{}\"", "{x}"), R"(unknown key "{x}")"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(ContentReportForms, QuotedContentIsBounded)
{
    // Exactly at the limit nothing is cut; the dots appear only beyond it.
    const std::string shortKey(MaxExcerpt, 'k');
    EXPECT_EQ(ContentText("{}", Cut{shortKey}), shortKey);

    const std::string longKey(100000, 'k');
    const std::string cut = ContentText("{}", Cut{longKey});
    // The three dots count towards the limit, so the result is MaxExcerpt bytes long in all.
    EXPECT_EQ(cut, std::string(MaxExcerpt - 3, 'k') + "...");
    // FieldText shortens the name by itself, without Cut. The fixed part is 17 characters, so the
    // whole is 17 + MaxExcerpt.
    EXPECT_EQ(FieldText(longKey, "unknown").size(), std::string(R"(field "": unknown)").size() + MaxExcerpt);

    // 2-byte characters: the cut falls between two of them, never inside one.
    std::string accents;
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
    const std::string kept = ContentText("{}", Cut{accents});
    ASSERT_EQ(kept.substr(kept.size() - 3), "...");
    // Every character takes two bytes, so an odd count before the dots would mean half a character
    // was kept.
    EXPECT_EQ((kept.size() - 3) % 2, 0u);
    EXPECT_LE(kept.size(), MaxExcerpt);

    nlohmann::json deep = 1;
    // Each round wraps the value in one more array, 2000 levels around the 1; written out in full
    // that would be 4001 characters.
    for (int i = 0; i < 2000; ++i) deep = nlohmann::json::array({deep});
    // The 6 is the length of "found " in front of the excerpt.
    EXPECT_LE(ContentText("found {}", Excerpt{deep}).size(), MaxExcerpt + 6);
}

// Loader errors quote names taken from the file; a huge one is cut, and the line stays short.
TEST_F(ContentReportTest, LoadErrorsCutHugeNamesFromTheFile)
{
    TempContent content;
    const std::string huge(20000, 'x');
    // The form every quoted name must take, whichever part of the scene it came from.
    const std::string cut = std::string(MaxExcerpt - 3, 'x') + "...";
    const struct {
        const char* name;
        std::string scene;
        std::string expected;
    } cases[] = {
        {"unknown top-level key", R"({"objects": [], ")" + huge + R"(": 1})", R"(unknown top-level key ")" + cut + R"(")"},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
         R"(unknown component type ")" + cut + R"(")"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Gauge", ")" + huge + R"(": 1}]}]})",
         R"(component Gauge, field ")" + cut + R"(": unknown field)"},
        {"id used twice", R"({"objects": [{"name": "A", "id": ")" + huge + R"("}, {"name": "B", "id": ")" + huge + R"("}]})",
         R"(the id ")" + cut + R"(" is used twice)"},
    };
    for (const auto& c : cases) {
        content.Write("scenes/Bad.json", c.scene);
        // All cases write to the same path, so content cached from the case before must not stand
        // in for the new text.
        World::ClearContentCache();
        // Leaves only this case's errors in the log, which the count of one below relies on.
        m_headless.Log().Clear();
        EXPECT_FALSE(m_headless.LoadScene("Bad")) << c.name;
        const std::vector<std::string> errors = Errors();
        // An assertion, as errors[0] is read next; a failure ends the whole test, not just this
        // case.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // Looks for a part of the line, as the loader may put more around it. The failure message
        // shows at most 300 characters of it.
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.name << ": " << errors[0].substr(0, 300);
        EXPECT_LT(errors[0].size(), 300u) << c.name;
    }
}

}  // namespace
}  // namespace Engine::Testing
