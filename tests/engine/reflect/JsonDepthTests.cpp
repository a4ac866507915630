/*
 * Checks that CheckJsonDepth finds the first bracket nested past a limit and gives its line and
 * column, both counted from 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/reflect/JsonText.h"

namespace Engine::Testing {
namespace {

// No expected message means the text stays within maxDepth. It does not mean valid JSON: texts
// left open and the empty text pass as well.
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
    // In the second case the brackets at columns 1, 7 and 8 open levels 1, 2 and 3, so column 8 is
    // named. Surplus closing brackets do not take the depth below zero, or the last two brackets
    // of "]]]}[[" would go unnoticed.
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

}  // namespace
}  // namespace Engine::Testing
