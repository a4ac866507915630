/*
 * Checks how a RemoteConfig turns its registered members into a listing and writes text values
 * back into them. The small settings classes hand their members to a RemoteFieldList in
 * CollectRemoteFields, and a member left out there is neither listed nor set. The listing tests
 * compare exact text, and the setter tests compare the member after SetJsonToConfig. Parsing
 * depends on the process locale, which one test changes for its own duration.
 */
#include <gtest/gtest.h>

#include <locale>

#include "core/remote_config/RemoteConfig.h"
#include "core/remote_config/RemoteConfigExtensions.h"
#include "core/remote_config/RemoteFloatField.h"

using namespace Orvik::Core;

namespace {

class TimeoutSettings : public RemoteConfig {
public:
    float m_interstitialTimeout = 30.0f;
    float m_notRemote = 1.0f;

protected:
    void CollectRemoteFields(RemoteFieldList& fields) override
    {
        // The field object is built from the remote name alone, so one static serves all
        // instances; the member of this instance is passed separately.
        static const RemoteFloatField timeout("interstitial_timeout");
        fields.Add(timeout, m_interstitialTimeout);
        RemoteConfig::CollectRemoteFields(fields);
    }
};

class DerivedSettings final : public TimeoutSettings {
public:
    float m_speed = 2.5f;

protected:
    void CollectRemoteFields(RemoteFieldList& fields) override
    {
        static const RemoteFloatField speed("speed");
        fields.Add(speed, m_speed);
        // Calling the base class after adding its own field puts speed ahead of
        // interstitial_timeout in the listing.
        TimeoutSettings::CollectRemoteFields(fields);
    }
};

class DuplicateSettings final : public TimeoutSettings {
    float m_other = 0.0f;

protected:
    void CollectRemoteFields(RemoteFieldList& fields) override
    {
        static const RemoteFloatField again("interstitial_timeout");
        // Uses the name that the base class adds next for a different member, so the name is
        // collected twice and the export throws.
        fields.Add(again, m_other);
        TimeoutSettings::CollectRemoteFields(fields);
    }
};

class PlainSettings final : public RemoteConfig {};

/// Comma as decimal separator, point as group separator.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale {
public:
    // std::locale::global returns the locale it replaces, so the destructor can put it back even
    // when a test leaves early.
    explicit GlobalLocale(const std::locale& locale) : m_previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(m_previous); }

private:
    std::locale m_previous;
};

}  // namespace

TEST(RemoteConfig, DefaultTimeoutListsOneLine)
{
    TimeoutSettings settings;
    const RemappedData data = RemoteConfigExtensions::GetRemappedData(settings);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].first, "interstitial_timeout");
    EXPECT_EQ(data[0].second, "30.0");
    EXPECT_EQ(settings.GetConfigJson(), "interstitial_timeout - 30.0 \n");
}

TEST(RemoteConfig, NoRemoteFieldsGiveEmptyListing)
{
    PlainSettings settings;
    EXPECT_TRUE(RemoteConfigExtensions::GetRemappedData(settings).empty());
    EXPECT_EQ(settings.GetConfigJson(), "");
}

TEST(RemoteConfig, OwnFieldsComeBeforeInheritedOnes)
{
    DerivedSettings settings;
    EXPECT_EQ(settings.GetConfigJson(), "speed - 2.5 \ninterstitial_timeout - 30.0 \n");
    settings.SetJsonToConfig("interstitial_timeout", "45");
    EXPECT_FLOAT_EQ(settings.m_interstitialTimeout, 45.0f);
}

TEST(RemoteConfig, SharedRemoteNameIsRejectedOnExport)
{
    DuplicateSettings settings;
    EXPECT_THROW(settings.GetConfigJson(), std::invalid_argument);
}

TEST(RemoteConfig, SetJsonAppliesOnlyParsedValuesToExactNames)
{
    struct Case {
        const char* name;
        const char* text;
        float expected;
    };
    // Each row starts from 30, so an expected 30.0f means the text was refused. Near the top,
    // floats are about 2.03e31 apart and the largest is about 3.40282347e38. 3.4028236e38 lies
    // 1.3e31 above it, more than half a step, and rounds to no finite float; 3.4028234e38 lies
    // 0.7e31 below it and rounds to the largest.
    const Case cases[] = {
        {"interstitial_timeout", "45", 45.0f},          // plain integer text
        {"interstitial_timeout", "abc", 30.0f},         // does not parse: unchanged
        {"Interstitial_Timeout", "45", 30.0f},          // other letter case: no match
        {"unknown", "45", 30.0f},                       // no such field
        {"interstitial_timeout", "  12.5 ", 12.5f},     // blanks around
        {"interstitial_timeout", "1e2", 100.0f},        // exponent form
        {"interstitial_timeout", "-3.25", -3.25f},      // leading sign
        {"interstitial_timeout", "1,000.5", 1000.5f},   // group separator in the integer part
        {"interstitial_timeout", "1.2.3", 30.0f},       // trailing garbage
        {"interstitial_timeout", "", 30.0f},            // empty text
        {"interstitial_timeout", "1e", 30.0f},          // exponent without digits
        {"interstitial_timeout", "1e39", 30.0f},        // beyond a float's range: not a number
        {"interstitial_timeout", "3.4028236e38", 30.0f},  // just past the largest float
        {"interstitial_timeout", "-1e39", 30.0f},       // beyond the range below
        {"interstitial_timeout", "3.4028234e38", 3.4028234e38f},  // the largest float itself
        {"interstitial_timeout", "+2.5", 2.5f},         // plus sign
    };
    for (const Case& c : cases) {
        TimeoutSettings settings;
        settings.SetJsonToConfig(c.name, c.text);
        EXPECT_FLOAT_EQ(settings.m_interstitialTimeout, c.expected) << c.name << " <- \"" << c.text << "\"";
        EXPECT_FLOAT_EQ(settings.m_notRemote, 1.0f);
    }
}

TEST(RemoteConfig, FloatParsingFollowsTheProcessLocale)
{
    // The locale takes ownership of the facet. The guard needs a name: a temporary would restore
    // the old locale at the end of this statement.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
    TimeoutSettings settings;
    // Group separators are dropped without a check of the group size, so "0.5" is read as 05,
    // which is 5, although the facet asks for groups of three.
    settings.SetJsonToConfig("interstitial_timeout", "0.5");
    EXPECT_FLOAT_EQ(settings.m_interstitialTimeout, 5.0f);  // the point is a group separator here
    settings.SetJsonToConfig("interstitial_timeout", "0,5");
    EXPECT_FLOAT_EQ(settings.m_interstitialTimeout, 0.5f);

    std::any value;
    // A failed parse still leaves a float 0 in value, so a caller has to look at the returned
    // flag.
    EXPECT_FALSE(RemoteFloatField("x").TryParse("zero", value));
    EXPECT_FLOAT_EQ(std::any_cast<float>(value), 0.0f);
}

TEST(RemoteConfig, ListingWritesFloatsWithAPointAndShortestDigits)
{
    // Whole floats keep their ".0", which tells them from an integer such as the 7 below.
    EXPECT_EQ(RemoteValueJson(30.0f), "30.0");
    EXPECT_EQ(RemoteValueJson(0.1f), "0.1");
    EXPECT_EQ(RemoteValueJson(-2.0f), "-2.0");
    EXPECT_EQ(RemoteValueJson(7), "7");
    EXPECT_EQ(RemoteValueJson(true), "true");
    EXPECT_EQ(RemoteValueJson(std::string("a\"b")), "\"a\\\"b\"");
}
