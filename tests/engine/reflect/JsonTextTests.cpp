#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/reflect/JsonText.h"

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

}  // namespace
}  // namespace Engine::Testing
