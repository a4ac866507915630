#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "engine/reflect/JsonText.h"
#include "tests/support/JsonIdentical.h"

namespace Engine::Testing {
namespace {

struct DepthCase {
    const char* name;
    std::string text;
    int maxDepth;
    std::optional<std::string> expected;
};

// Brackets inside strings never count, however the string's quotes are escaped; the place named is
// the first bracket past the limit.
TEST(JsonDepthTest, CountsOnlyBracketsOutsideStrings)
{
    const DepthCase cases[] = {
        {"flat", R"({"a": [1, 2], "b": {}})", 2, std::nullopt},
        {"one too deep", R"({"a": [[1]]})", 2, "nested deeper than 2 at line 1, column 8"},
        {"place on a later line", "{\n  \"a\": [\n    [1]]}", 2, "nested deeper than 2 at line 3, column 5"},
        {"brackets in a string", R"({"a": "[[[{{{"})", 1, std::nullopt},
        {"escaped quote keeps the string open", R"({"a": "\"[[[", "b": 1})", 1, std::nullopt},
        {"escaped backslash closes the string", R"({"a": "\\", "b": [[1]]})", 2, "nested deeper than 2 at line 1, column 19"},
        {"three backslashes and a quote stay inside", R"(["\\\"[[", [1]])", 1, "nested deeper than 1 at line 1, column 12"},
        {"closing brackets past the opening ones", R"(]]]}[[)", 1, "nested deeper than 1 at line 1, column 6"},
        {"string left open", R"({"a": "[[[[)", 1, std::nullopt},
        {"ends on a backslash", "[\"\\", 1, std::nullopt},
        {"empty", "", 1, std::nullopt},
    };
    for (const DepthCase& c : cases) EXPECT_EQ(CheckJsonDepth(c.text, c.maxDepth), c.expected) << c.name;
}

// Parsing goes through a copy without the whitespace between tokens: every text must give what the
// parser gives for the text as written, the same value or the same error with its own line and column.
TEST(JsonTextTest, ParsesAsTheTextAsWritten)
{
    const std::pair<const char*, std::string> cases[] = {
        {"indented", "{\n  \"a\": [\n    1,\n    2.5e-3\n  ],\n  \"b\" : { \"c\" : null }\n}\n"},
        {"spaces and escapes inside strings", R"([ "a  b", "tab\t", " \" [ { ", "c\\", "" ])"},
        {"two numbers", "[1 2]"},
        {"sign apart from its number", "[- 1]"},
        {"fraction apart", "[1 .5]"},
        {"exponent apart", "[1 e5]"},
        {"literal split", "[tr ue]"},
        {"literals apart", "[true\tfalse]"},
        {"strings apart", R"(["a" "b"])"},
        {"number beyond a double", "[ 1e999 ]"},
        {"error on a later line", "{\n  \"a\": 1,\n  \"b\": \n}"},
        {"string left open", "{\"a\": \"open"},
        {"only whitespace", " \n\t "},
        {"byte-order mark first", "\xEF\xBB\xBF [1]"},
        {"byte-order mark after a space", " \xEF\xBB\xBF[1]"},
        {"raw newline inside a string", "[\"a\nb\"]"},
        {"form feed between tokens", "[1,\f2]"},
        {"trailing text", "[1] x"},
    };
    for (const auto& [name, text] : cases) {
        nlohmann::json expected;
        std::string expectedError;
        try {
            expected = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            expectedError = DescribeJsonError(e, text, true);
        } catch (const nlohmann::json::out_of_range& e) {
            expectedError = DescribeJsonError(e, true);
        }
        nlohmann::json value;
        std::string error;
        const bool parsed = ParseJsonText(text, value, error);
        EXPECT_EQ(parsed, expectedError.empty()) << name << ": " << error;
        EXPECT_EQ(error, expectedError) << name;
        if (parsed) {
            EXPECT_EQ(value, expected) << name;
        }
        std::string compact;
        EXPECT_EQ(CompactJsonText(text, compact), std::nullopt) << name;
        EXPECT_LE(compact.size(), text.size()) << name;
    }
    std::string compact;
    ASSERT_EQ(CompactJsonText("{\n  \"a\" : [ 1 , - 2 ],\n  \"b\": \"x  y\"\n}\n", compact), std::nullopt);
    EXPECT_EQ(compact, R"({"a":[1,- 2],"b":"x  y"})");
}

using Engine::Testing::JsonIdentical;

/// What the library's parser makes of `text`: its value, or nothing when it refuses the text.
template <class Json>
std::optional<Json> LibraryParse(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

/// Reads `text` through ParseJsonText and checks it against the library's parser: the same value to the
/// kind of every number, or a refusal with the same message. Returns whether the one-pass reader took
/// the text itself; it must never take a text the parser refuses, nor read one differently.
bool ChecksOutAgainstTheParser(const std::string& text, const std::string& name)
{
    const auto expected = LibraryParse<nlohmann::json>(text);
    nlohmann::json direct = "untouched";
    const bool tookIt = TryParseJson(text, direct);
    if (tookIt) {
        EXPECT_TRUE(expected && JsonIdentical(direct, *expected)) << name << ": " << direct.dump();
    } else {
        EXPECT_EQ(direct, "untouched") << name;
    }
    // The tape takes the same texts and reads them to the same values.
    JsonTape tape;
    EXPECT_EQ(TryParseJson(text, tape), tookIt) << name;
    if (tookIt) {
        EXPECT_TRUE(JsonIdentical(ToJson(tape.Root()), direct)) << name << ": " << ToJson(tape.Root()).dump();
    }
    nlohmann::json value;
    std::string error;
    const bool parsed = ParseJsonText(text, value, error);
    EXPECT_EQ(parsed, expected.has_value()) << name << ": " << error;
    if (parsed && expected) {
        EXPECT_TRUE(JsonIdentical(value, *expected)) << name;
    }

    const auto ordered = LibraryParse<nlohmann::ordered_json>(text);
    nlohmann::ordered_json orderedValue;
    if (TryParseJson(text, orderedValue)) {
        EXPECT_TRUE(ordered && JsonIdentical(orderedValue, *ordered)) << name;
    }
    return tookIt;
}

// The one-pass reader takes the texts the library's parser takes and builds the same value, to the kind
// of every number; what it refuses is the parser's to read or to describe.
TEST(JsonReaderTest, ReadsWhatTheParserReadsAndRefusesTheRest)
{
    struct Case {
        const char* name;
        std::string text;
        bool read;  // whether the one-pass reader takes it (false: the parser reads or refuses it)
    };
    const Case cases[] = {
        {"whole numbers by sign", "[0, 7, -7, -0, 18446744073709551615, -9223372036854775808]", true},
        {"whole numbers past 64 bits become doubles", "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]", true},
        {"fractions and exponents", "[0.5, -0.0, 1e5, 1E+5, 2.5e-3, 1.7976931348623157e308, 0.1000000000000000055511151231257827]", true},
        {"the smallest double", "[4.9e-324, 2.2250738585072011e-308]", true},
        {"a number that underflows to zero is the parser's", "[1e-400]", false},
        {"a number beyond a double", "[1e999]", false},
        {"malformed numbers", "[01]", false},
        {"a bare minus", "[-]", false},
        {"a plus sign", "[+1]", false},
        {"a point without digits", "[1.]", false},
        {"an exponent without digits", "[1e+]", false},
        {"a leading point", "[.5]", false},
        {"escapes", R"(["\" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u20AC\u0000", "\ud83d\ude00"])", true},
        {"an unknown escape", R"(["\x41"])", false},
        {"a lone low surrogate", R"(["\udc00"])", false},
        {"a high surrogate without its pair", R"(["\ud83d x"])", false},
        {"a high surrogate before a non-surrogate", R"(["\ud83d\u0041"])", false},
        {"a high surrogate before one past the low ones", R"(["\ud83d\ue000"])", false},
        {"two high surrogates", R"(["\ud83d\ud83d"])", false},
        {"short hex", R"(["\u12"])", false},
        {"UTF-8 of every length", "[\"\xC2\xA9 \xE2\x82\xAC \xED\x9F\xBF \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]", true},
        {"an overlong two-byte form", "[\"\xC0\xAF\"]", false},
        {"an overlong three-byte form", "[\"\xE0\x80\xAF\"]", false},
        {"an encoded surrogate", "[\"\xED\xA0\x80\"]", false},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false},
        {"a cut sequence", "[\"\xE2\x82\"]", false},
        {"a stray continuation byte", "[\"\x80\"]", false},
        {"a raw control character", "[\"a\tb\"]", false},
        {"duplicate keys", R"({"a": 1, "b": 2, "a": [3]})", true},
        {"nested and empty", R"({"a": {}, "b": [], "c": [[], {"d": [null, true, false]}]})", true},
        {"all four kinds of whitespace", " \t\r\n{ \"a\" :\t[ 1 ,\r\n2 ] } \n", true},
        {"a form feed", "[1,\f2]", false},
        {"a byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true},
        {"a broken byte-order mark", "\xEF\xBB{\"a\": 1}", false},
        {"a byte-order mark later", " \xEF\xBB\xBF[1]", false},
        {"a bare value", "\"text\"", true},
        {"a bare number", " 42 ", true},
        {"empty text", "", false},
        {"trailing text", "[1] x", false},
        {"a trailing comma", "[1, 2,]", false},
        {"a missing comma", R"({"a": 1 "b": 2})", false},
        {"a key that is not a string", "{1: 2}", false},
        {"literals cut short", "[tru]", false},
        {"literals run on", "[truex]", false},
        {"a NUL between tokens", std::string("[1,\0 2]", 7), false},
        {"a NUL after the value ends the text", std::string("[1] \0 x", 7), true},
        {"a NUL right after a number", std::string("12\0", 3), true},
        {"a NUL instead of a value", std::string("\0", 1), false},
        {"text left open", R"({"a": [1, 2)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ChecksOutAgainstTheParser(c.text, c.name), c.read) << c.name;
}

// Nesting stops the reader at the depth limit, so the depth message comes first, as before.
TEST(JsonReaderTest, RefusesNestingPastTheLimit)
{
    nlohmann::json value;
    EXPECT_TRUE(TryParseJson(R"({"a": [[1]]})", value, 3));
    EXPECT_FALSE(TryParseJson(R"({"a": [[1]]})", value, 2));
    std::string error;
    EXPECT_FALSE(ParseJsonText(R"({"a": [[1]]})", value, error, true, 2));
    EXPECT_EQ(error, "nested deeper than 2 at line 1, column 8");
}

// Texts made by cutting, doubling and overwriting bytes of a real-looking document: whatever the
// change, the reader and the parser agree on whether the text is JSON and on its value.
TEST(JsonReaderTest, AgreesWithTheParserOnDamagedTexts)
{
    const std::string seed = "{\n  \"objects\": [\n    {\"name\": \"A\\u00e9\", \"position\": [1, -2.5, 3e2], \"active\": true,\n"
                             "     \"components\": [{\"type\": \"T\", \"m_x\": null, \"m_s\": \"\xC3\xA9\\n\"}]}\n  ],\n"
                             "  \"n\": -0, \"big\": 18446744073709551616\n}\n";
    const std::string alphabet = "{}[]:,\"\\ \n0123456789-+.eEtrufalsn\xC3\xA9\xED\xA0\x80u";
    std::mt19937 random(17);
    int agreedValid = 0;  // texts the one-pass reader took itself
    for (int round = 0; round < 4000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: if (at < text.size()) text.erase(at, 1); break;
                case 1: text.insert(at, 1, c); break;
                default: if (at < text.size()) text[at] = c; break;
            }
        }
        const bool tookIt = ChecksOutAgainstTheParser(text, text);
        // None of these edits can make a number underflow, the one valid text the reader hands on.
        EXPECT_EQ(tookIt, LibraryParse<nlohmann::json>(text).has_value()) << text;
        if (tookIt) ++agreedValid;
        if (::testing::Test::HasFailure()) break;
    }
    // The edits leave a good share of the texts valid, so both sides of the agreement are exercised.
    EXPECT_GT(agreedValid, 200);
}

// A tape is walked as written: members and elements in order, a key given twice there twice with
// Find giving the later one, sizes and lookups of anything but a container empty.
TEST(JsonTapeTest, WalksTheDocumentAsWritten)
{
    JsonTape tape;
    EXPECT_TRUE(tape.Root().IsNull());
    ASSERT_TRUE(TryParseJson(R"({"a": 1, "list": [10, [20, 21], {"x": -3}, "s"], "a": {"b": true}, "e": {}, "n": null})", tape));
    const JsonTape::Value root = tape.Root();
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(root.Size(), 5u);
    std::string keys;
    for (auto it = root.begin(); it != root.end(); ++it) keys += std::string(it.Key()) + ",";
    EXPECT_EQ(keys, "a,list,a,e,n,");
    const auto a = root.Find("a");
    ASSERT_TRUE(a && a->IsObject());
    EXPECT_TRUE(a->Find("b") && a->Find("b")->Bool());
    EXPECT_FALSE(root.Find("missing"));
    const JsonTape::Value list = *root.Find("list");
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list[0].Integer(), 10);
    EXPECT_EQ(list[1][1].Integer(), 21);
    EXPECT_EQ(list[2].Find("x")->Integer(), -3);
    EXPECT_EQ(list[3].String(), "s");
    EXPECT_TRUE(list[4].IsNull());
    EXPECT_EQ(root.Find("e")->Size(), 0u);
    EXPECT_TRUE(root.Find("e")->begin() == root.Find("e")->end());
    EXPECT_TRUE(root.Find("n")->IsNull());
    EXPECT_EQ(list[3].Size(), 0u);
    EXPECT_FALSE(list[3].Find("x"));
    EXPECT_TRUE(list[0][0].IsNull());

    // Numbers read as the other kinds: a fraction cut toward zero, or to the end of the range.
    ASSERT_TRUE(TryParseJson("[-2.7, 1e300, -1e300, 18446744073709551615, \"7\"]", tape));
    const JsonTape::Value numbers = tape.Root();
    EXPECT_EQ(numbers[0].Integer(), -2);
    EXPECT_EQ(numbers[1].Integer(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(numbers[2].Integer(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(numbers[3].Integer(), -1);
    EXPECT_EQ(numbers[3].Number(), 18446744073709551615.0);
    EXPECT_FALSE(numbers[4].IsNumber());
    EXPECT_EQ(numbers[4].Integer(), 0);

    // A refused text leaves what the tape held.
    EXPECT_FALSE(TryParseJson("[1, 2", tape));
    EXPECT_EQ(tape.Root().Size(), 5u);
    EXPECT_FALSE(TryParseJson("[[1]]", tape, 1));
}

// Every document the game ships reads the same through both.
TEST(JsonReaderTest, ReadsTheShippedContentAsTheParserDoes)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVIK_SOURCE_DIR "/content")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".json" && extension != ".gltf") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        const auto expected = LibraryParse<nlohmann::json>(text);
        ASSERT_TRUE(expected) << entry.path();
        nlohmann::json value;
        ASSERT_TRUE(TryParseJson(text, value)) << entry.path();
        EXPECT_TRUE(JsonIdentical(value, *expected)) << entry.path();
        JsonTape tape;
        ASSERT_TRUE(TryParseJson(text, tape)) << entry.path();
        EXPECT_TRUE(JsonIdentical(ToJson(tape.Root()), *expected)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 20);
}

}  // namespace
}  // namespace Engine::Testing
