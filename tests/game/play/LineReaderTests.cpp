// The line reader under the replay and ghost formats: blank lines are passed over but still counted, so
// error texts name the line a text editor shows.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/LineReader.h"

namespace Game::Play {
namespace {

TEST(LineReaderTest, GivesTheNonBlankLinesWithTheirNumbersAndEndsOnTheLastLine)
{
    using Lines = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* name;
        std::string text;
        Lines lines;   // number, text
        int lastLine;  // Line() once the text is used up
    };
    const Case cases[] = {
        {"empty", "", {}, 0},
        {"one line without a break", "a", {{1, "a"}}, 1},
        {"a final break opens no line", "a\nb\n", {{1, "a"}, {2, "b"}}, 2},
        {"blank lines count", "\n \t\na\n\r\n\nb", {{3, "a"}, {6, "b"}}, 6},
        {"trailing blank lines count", "a\n\n \n", {{1, "a"}}, 3},
        {"carriage returns stay in the text", "a\r\nb\r\n", {{1, "a\r"}, {2, "b\r"}}, 2},
        {"only blank lines", "\n \n\r\n", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineReader reader(c.text);
        Lines read;
        std::string_view text;
        while (reader.Next(text)) read.emplace_back(reader.Line(), std::string(text));
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(reader.Line(), c.lastLine);
        EXPECT_FALSE(reader.Next(text)) << "stays at the end";
    }
}

}  // namespace
}  // namespace Game::Play
