/*
 * Pins down the small value types of the analytics layer and its dummy sink: how service flags
 * combine, which consent states allow sharing, how events store and print their parameters, and
 * what the sink logs. The tests share no state, and only the last one needs a headless world, to
 * read back log lines. Printed forms are compared as exact strings, so a change in formatting
 * fails here.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsStatus.h"
#include "core/analytics/AnalyticsType.h"
#include "core/analytics/OrvikAnalitycsDummy.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::Core::Analytics {
namespace {

TEST(AnalyticsTypeTest, SetsCombineTheirServices)
{
    EXPECT_EQ(AnalyticsType::UA, AnalyticsType::Firebase | AnalyticsType::Appsflyer);
    EXPECT_EQ(AnalyticsType::Default, AnalyticsType::Facebook | AnalyticsType::AppMetrica | AnalyticsType::Amplitude);
    // The two sets have no bit in common, so joining them into All counts no service twice.
    EXPECT_EQ(static_cast<int>(AnalyticsType::Default & AnalyticsType::UA), 0);
    EXPECT_EQ(AnalyticsType::All, AnalyticsType::Default | AnalyticsType::UA);
    EXPECT_TRUE(HasFlag(AnalyticsType::Default, AnalyticsType::Amplitude));
    EXPECT_FALSE(HasFlag(AnalyticsType::Default, AnalyticsType::Firebase));
}

TEST(AnalyticsStatusTest, SharingGoesOnUntilThePlayerDeclines)
{
    struct Case {
        AnalyticsStatus status;
        bool enabled;
        const char* name;
    };
    // The last row casts 7, which is none of the named states: such a value counts as not enabled
    // and prints as its number.
    const Case cases[] = {
        // status                    enabled name
        {AnalyticsStatus::Enabled, true, "Enabled"},
        {AnalyticsStatus::Disabled, false, "Disabled"},
        {AnalyticsStatus::Awaiting, true, "Awaiting"},
        {static_cast<AnalyticsStatus>(7), false, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEnabled(c.status), c.enabled) << c.name;
        EXPECT_EQ(ToString(c.status), c.name);
    }
}

TEST(AnalyticsEventTest, PrintsNameAndParametersInTheOrderAdded)
{
    // The parentheses stay even when there are no parameters.
    EXPECT_EQ(AnalyticsEvent("level_start").ToString(), "level_start ()");

    AnalyticsEvent event("ad_rewarded_fail");
    event.AddParameter("fail_reason", "-1").AddParameter("placement", "shop");
    EXPECT_EQ(event.ToString(), "ad_rewarded_fail (\"fail_reason\": \"-1\", \"placement\": \"shop\")");

    AnalyticsEvent one("level_complete");
    // Numbers are quoted in the output just like text.
    one.AddParameter("level", 12);
    EXPECT_EQ(one.ToString(), "level_complete (\"level\": \"12\")");
}

TEST(AnalyticsEventTest, ValuesPrintAsTheirText)
{
    AnalyticsEvent event("values");
    // Booleans print capitalized. The float 0.1f prints as 0.1, without the extra digits that
    // widening it to double would show, and 30.0 loses its fraction and prints as 30.
    event.AddParameter("flag", true).AddParameter("off", false).AddParameter("float", 0.1f).AddParameter("double", 2.5)
        .AddParameter("whole", 30.0);
    EXPECT_EQ(event.ToString(),
              "values (\"flag\": \"True\", \"off\": \"False\", \"float\": \"0.1\", \"double\": \"2.5\", \"whole\": \"30\")");
}

TEST(AnalyticsEventTest, CopiesShareOneParameterMap)
{
    AnalyticsEvent original("shared");
    // Copying an event does not copy its map, so a parameter added through the copy appears in the
    // original too. Code that wants a variant of an event has to build a new one.
    AnalyticsEvent copy = original;
    copy.AddParameter("a", "1");
    EXPECT_EQ(original.Parameters().Count(), 1u);
    EXPECT_EQ(original.ToString(), "shared (\"a\": \"1\")");
}

TEST(AnalyticsEventTest, RepeatedParameterNameFailsAndKeepsTheFirstValue)
{
    AnalyticsEvent event("dup");
    event.AddParameter("placement", "a");
    // The duplicate is refused before anything changes: the count stays 1 and the value stays "a".
    EXPECT_THROW(event.AddParameter("placement", "b"), std::invalid_argument);
    // Fatal on null, because the next line dereferences the result.
    ASSERT_NE(event.Parameters().Find("placement"), nullptr);
    EXPECT_EQ(*event.Parameters().Find("placement"), AnalyticsValue("a"));
    EXPECT_EQ(event.Parameters().Count(), 1u);
}

TEST(OrvikAnalitycsDummyTest, LogsConsentChangesOnly)
{
    Engine::Testing::HeadlessWorld world;
    Modules::Core::Scripts::OrvikAnalitycsDummy sink;
    IAnalytics& analytics = sink;
    EXPECT_TRUE(analytics.ParametersFiller().empty());

    AnalyticsParameters parameters{{"placement", "menu"}};
    analytics.CustomEvent("ad_rewarded_start", &parameters, AnalyticsType::Default, true);
    // A null map is a valid argument and means that the event has no parameters.
    analytics.CustomEvent("ad_banner_show", nullptr, AnalyticsType::Default, true);
    analytics.CustomEvent(AnalyticsEvent("record"), AnalyticsType::All, false);
    // None of the three event calls above may leave a log line, which also makes the two consent
    // lines below the first in the log.
    EXPECT_TRUE(world.Log().Lines().empty());

    analytics.OnShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
    analytics.OnShareAnalyticsDataValueSet(AnalyticsStatus::Awaiting);
    ASSERT_EQ(world.Log().Lines().size(), 2u);
    EXPECT_EQ(world.Log().Lines()[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "Modules.Core.Scripts.OrvikAnalitycsDummy. OnShareAnalyticsDataValueSet: Disabled (IsEnabled=False)");
    EXPECT_EQ(world.Log().Lines()[1].text,
              "Modules.Core.Scripts.OrvikAnalitycsDummy. OnShareAnalyticsDataValueSet: Awaiting (IsEnabled=True)");
}

}  // namespace
}  // namespace Orvik::Core::Analytics
