/*
 * Checks the text, array, random and transform helpers by calling them directly and comparing the
 * results with literal values. Two tests touch state shared by the whole process. The locale test
 * swaps the global locale and puts it back, while the random test seeds the engine's global
 * generator and compares snapshots of its state. The last test needs a headless world, because
 * removal of children finishes only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "core/utils/ArrayExt.h"
#include "core/utils/PredictableRandom.h"
#include "core/utils/StringUtils.h"
#include "core/utils/TransformTools.h"
#include "tests/support/HeadlessWorld.h"

using namespace Orvik::Core::Utils;

TEST(StringUtils, FormatsCountsWithUnits)
{
    struct Case {
        std::int64_t value;
        const char* expected;
    };
    // The unit is chosen before rounding: 999999 is below one million, so it is divided by 1000 to
    // 999.999 and prints as 1000.00K, not 1.00M. Negative values keep their plain digits and get
    // no unit.
    const Case cases[] = {
        {999, "999"}, {1000, "1.00K"}, {1500, "1.50K"}, {999999, "1000.00K"},
        {1000000, "1.00M"}, {2500000, "2.50M"}, {-5000, "-5000"}, {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::ToFormatedValue(c.value), c.expected) << c.value;
    EXPECT_EQ(StringUtils::ToFormatedValue(1499.9), "1.50K");  // truncated to 1499 first
    EXPECT_EQ(StringUtils::ToFormatedValue(2000), "2.00K");
    // Doubles that no 64-bit integer holds: the nearest end of the range, NaN as 0.
    const std::string largest = StringUtils::ToFormatedValue(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StringUtils::ToFormatedValue(1e300), largest);
    EXPECT_EQ(StringUtils::ToFormatedValue(std::numeric_limits<double>::infinity()), largest);
    // This literal is 2^63, one past the largest 64-bit integer. Converting it to an integer
    // directly would be undefined, so the range has to be checked on the double first.
    EXPECT_EQ(StringUtils::ToFormatedValue(9223372036854775808.0), largest);
    EXPECT_EQ(StringUtils::ToFormatedValue(-std::numeric_limits<double>::infinity()), "-9223372036854775808");
    EXPECT_EQ(StringUtils::ToFormatedValue(std::nan("")), "0");
}

TEST(StringUtils, FormattedValuesUseTheLocaleDecimalSeparator)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The facet is created with a reference count of zero, so the locale owns and deletes it. The
    // call returns the locale that was in force, which is needed for the restore below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    EXPECT_EQ(StringUtils::ToFormatedValue(1500), "1,50K");
    // The global locale outlives this test, so leaving the comma in place would change number
    // formatting in later tests. The expectation above does not return on failure, so this line is
    // still reached.
    std::locale::global(previous);
}

TEST(StringUtils, PascalToKebabCase)
{
    // A run of capitals counts as one word, but its last capital opens the next word when a
    // lowercase letter follows: HTMLParser splits before the P, and ABC does not split at all.
    const std::pair<const char*, const char*> cases[] = {
        {"PascalToKebabCase", "pascal-to-kebab-case"},
        {"HTMLParser", "html-parser"},
        {"MyXMLReader", "my-xml-reader"},
        {"getValue", "get-value"},
        {"ABC", "abc"},
        {"", ""},
        {"  Spaced Name  ", "-spaced -name"},  // the hyphen comes before trimming
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(StringUtils::PascalToKebabCase(input), expected) << input;
}

TEST(StringUtils, RemovesSuffixAndPrefixOnlyWhenPresent)
{
    EXPECT_EQ(StringUtils::RemoveSuffix("Level01", "01"), "Level");
    EXPECT_EQ(StringUtils::RemoveSuffix("Level01", "02"), "Level01");
    // A suffix longer than the text cannot match, so the text comes back unchanged.
    EXPECT_EQ(StringUtils::RemoveSuffix("01", "Level01"), "01");
    // Without a comparison argument the match is case-sensitive.
    EXPECT_EQ(StringUtils::RemoveSuffix("LevelAB", "ab"), "LevelAB");
    EXPECT_EQ(StringUtils::RemoveSuffix("LevelAB", "ab", StringComparison::OrdinalIgnoreCase), "Level");
    EXPECT_EQ(StringUtils::RemovePrefix("Level01", "Level"), "01");
    EXPECT_EQ(StringUtils::RemovePrefix("Level01", "level"), "Level01");
}

TEST(ArrayExt, ShuffleIsRepeatableForASeedAndLeavesTheInput)
{
    const std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto a = ArrayExt::Shuffle(input, 42);
    const auto b = ArrayExt::Shuffle(input, 42);
    EXPECT_EQ(a, b);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Sorting a copy and getting the input back proves that the shuffle neither loses nor repeats
    // an element.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
    // No seed is passed here; a single element has only one order, so the result is fixed anyway.
    EXPECT_EQ(ArrayExt::Shuffle(std::vector<int>{7}), std::vector<int>{7});
    EXPECT_NE(ArrayExt::Shuffle(input, 1), ArrayExt::Shuffle(input, 2));
}

// A seed names one order on every standard library: these orders were worked out apart from the code,
// from the std::mt19937 sequence (top 31 bits of each draw, sorted as keys). GNU's
// uniform_int_distribution happens to draw the same keys; the web build's library (libc++) does not.
TEST(ArrayExt, ShuffleGivesTheSameOrderForASeedOnEveryStandardLibrary)
{
    const std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(ArrayExt::Shuffle(input, 42), (std::vector<int>{9, 4, 1, 10, 8, 7, 5, 6, 2, 3}));
    EXPECT_EQ(ArrayExt::Shuffle(input, 7), (std::vector<int>{1, 2, 10, 4, 5, 8, 7, 3, 9, 6}));
}

TEST(ArrayExt, SubArrayCopiesARangeAndRejectsOutside)
{
    const std::vector<int> data = {1, 2, 3, 4};
    // The arguments are a start index and a count, not two indices: start 1 and count 2 give the
    // elements 2 and 3.
    EXPECT_EQ(ArrayExt::SubArray(data, 1, 2), (std::vector<int>{2, 3}));
    // A start equal to the size is accepted as long as the count is zero.
    EXPECT_EQ(ArrayExt::SubArray(data, 4, 0), std::vector<int>{});
    // The range would end at 3 + 2 = 5, past the four elements.
    EXPECT_THROW(ArrayExt::SubArray(data, 3, 2), std::invalid_argument);
    EXPECT_THROW(ArrayExt::SubArray(data, -1, 1), std::invalid_argument);
}

TEST(PredictableRandom, ScopeIsReproducibleAndLeavesTheGlobalSequenceUntouched)
{
    Engine::Random::InitState(7);
    const Engine::Random::State before = Engine::Random::GetState();
    std::vector<std::uint32_t> first, second;
    {
        PredictableRandom scope(123);
        for (int i = 0; i < 5; ++i) first.push_back(Engine::Random::NextUInt());
        {
            // The nested scope reseeds the same global generator. When it ends it must put back
            // the outer scope's state, so that the sixth draw continues the sequence of seed 123.
            PredictableRandom inner(5);
            Engine::Random::NextUInt();
        }
        first.push_back(Engine::Random::NextUInt());
    }
    EXPECT_EQ(Engine::Random::GetState(), before);
    {
        PredictableRandom scope(123);
        for (int i = 0; i < 5; ++i) second.push_back(Engine::Random::NextUInt());
        {
            // Another seed and no draw this time: the outer sequence must not depend on what
            // happens in the nested scope.
            PredictableRandom inner(99);
        }
        second.push_back(Engine::Random::NextUInt());
    }
    EXPECT_EQ(first, second);

    // The global state equals the first snapshot again at this point, so that is the state this
    // object saves and restores.
    PredictableRandom once(1);
    once.Dispose();
    Engine::Random::NextUInt();
    const auto after = Engine::Random::GetState();
    once.Dispose();  // disposing again puts the same state back
    EXPECT_EQ(Engine::Random::GetState(), before);
    // Shows that the draw did move the state, so the second disposal had something to undo.
    EXPECT_NE(after, before);
}

TEST(TransformTools, FitsObjectsUniformly)
{
    using Engine::Bounds;
    // The scale is the smallest ratio of the second size to the first over the axes: 4/2, 4/1 and
    // 4/4 give 1. In the next case the zero width gives infinity, which loses to 4/2 = 2. In the
    // last case 0/0 is NaN, and it carries through to the result.
    EXPECT_FLOAT_EQ(TransformTools::Calculate3DObjectScale(Bounds({0, 0, 0}, {2, 1, 4}), Bounds({0, 0, 0}, {4, 4, 4})), 1.0f);
    EXPECT_FLOAT_EQ(TransformTools::Calculate3DObjectScale(Bounds({0, 0, 0}, {0, 2, 1}), Bounds({0, 0, 0}, {4, 4, 4})), 2.0f);
    EXPECT_TRUE(std::isnan(TransformTools::Calculate3DObjectScale(Bounds({0, 0, 0}, {0, 2, 1}), Bounds({0, 0, 0}, {0, 4, 4}))));
}

TEST(TransformTools, RemoveAllChildrenHidesAtOnceAndDestroysAtFrameEnd)
{
    Engine::Testing::HeadlessWorld world;
    auto* parent = world.Create("Parent");
    // Handles turn false once their object is destroyed, so they can be tested after the step,
    // when raw pointers would dangle.
    Engine::Handle<Engine::GameObject> a(world.Create("A", parent));
    Engine::Handle<Engine::GameObject> b(world.Create("B", parent));
    TransformTools::RemoveAllChildren(parent->GetTransform());
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    world.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}
