/*
 * Checks how the ad manager decides interstitial and banner requests, through a test adapter whose
 * hook calls land in the same journal as analytics and raised events. Requests and simulated
 * network reports go in, and the order of the journal entries is compared as a whole. Cooldown and
 * reload timers advance as the tests step the world, so steps to just before and just after a
 * deadline pin it down. Taking the journal empties it, while the sent analytics stay, so
 * ParametersOf counts over the whole test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/core/ads/AdManagerFixture.h"

namespace Orvik::Core::Ads::Testing {
namespace {

using Analytics::AnalyticsParameters;
using Strings = std::vector<std::string>;

// --- The interstitial request, decided in order: skip, cooldown, ad-free and ready, not ready.

struct Decision {
    const char* name;
    bool skip;
    bool cooldown;
    bool noAds;
    bool ready;
    bool shown;
    std::optional<Engine::MemoryLogSink::Line> line;
    Strings journal;
};

// GoogleTest finds this by argument type and prints the row's name instead of its bytes.
void PrintTo(const Decision& decision, std::ostream* out) { *out << decision.name; }

class InterstitialDecisionTest : public AdManagerTest, public ::testing::WithParamInterface<Decision> {};

TEST_P(InterstitialDecisionTest, RequestIsDecidedInOrder)
{
    const Decision& d = GetParam();
    ads->SetIsSkipInterstitial(d.skip);
    // Despite its name this call starts a cooldown, as the rows with the cooldown flag show.
    if (d.cooldown) ads->ClearInterstitialTimer();
    Engine::PlayerPrefs::SetInt("no_ads", d.noAds ? 1 : 0);
    ads->interstitialReady = d.ready;

    EXPECT_EQ(ads->ShowInterstitial("menu"), d.shown);
    EXPECT_EQ(journal->Take(), d.journal);
    if (d.line) {
        ASSERT_EQ(world.Log().Lines().size(), 1u);
        EXPECT_EQ(world.Log().Lines()[0].level, d.line->level);
        EXPECT_EQ(world.Log().Lines()[0].text, d.line->text);
    } else {
        EXPECT_TRUE(world.Log().Lines().empty());
    }
    if (d.shown) {
        EXPECT_EQ(ParametersOf("ad_interstitial_start"), (AnalyticsParameters{{"placement", "menu"}}));
    }
    if (!d.journal.empty() && d.journal[0] == "event:ad_interstitial_fail") {
        EXPECT_EQ(ParametersOf("ad_interstitial_fail"),
                  (AnalyticsParameters{{"fail_reason", "Interstitial is not ready"}, {"placement", "menu"}}));
    }
    ExpectAllSentToDefault();
}

const Engine::MemoryLogSink::Line SKIPPED{Engine::LogLevel::Warning,
                                          "WARNING: Interstitial skipped. Switch ad skipping off in the in-game debug panel."};
const Engine::MemoryLogSink::Line COOLDOWN{Engine::LogLevel::Info, "Interstitial Cooldown"};
const Engine::MemoryLogSink::Line NOT_READY{Engine::LogLevel::Info, "!IsInterstitialReady()"};

// SkipWinsOverCooldown has both blocks on, yet only the skip warning may be logged. With no_ads
// set, a ready ad is refused without a log line or an event, while one that is not ready still
// reports the failure.
INSTANTIATE_TEST_SUITE_P(
    Decisions, InterstitialDecisionTest,
    ::testing::Values(
        //       name                      skip   cool   noAds  ready  shown  log line   journal
        Decision{"SkipWinsOverCooldown", true, true, false, true, false, SKIPPED, {}},
        Decision{"CooldownWhileReady", false, true, false, true, false, COOLDOWN, {}},
        Decision{"CooldownWhileNotReady", false, true, false, false, false, COOLDOWN, {}},
        Decision{"AdFreeAndReadyIsSilent", false, false, true, true, false, std::nullopt, {}},
        Decision{"AdFreeAndNotReady", false, false, true, false, false, NOT_READY, {"event:ad_interstitial_fail"}},
        Decision{"NotReady", false, false, false, false, false, NOT_READY, {"event:ad_interstitial_fail"}},
        Decision{"FirstRequestIsShown", false, false, false, true, true, std::nullopt,
                 {"event:ad_interstitial_start", "ShowInterstitial"}}),
    [](const ::testing::TestParamInfo<Decision>& info) { return std::string(info.param.name); });

// --- Cooldown, reloads and notifications.

class InterstitialTest : public AdManagerTest {};

// Runs all nine pairs of starters. From the second start, 1.9 s is still blocked and 2.1 s is not;
// had the first start counted, the period would have been over at 2 s and the check at 2.9 s would
// fail.
TEST_F(InterstitialTest, EachCooldownStartBlocksAFullPeriodFromTheLatestStart)
{
    struct Starter {
        const char* name;
        std::function<void()> start;
    };
    const Starter starters[] = {
        {"interstitial closed", [&] { ads->InterstitialAdClosedEvent(); }},
        {"rewarded closed", [&] { ads->RewardedVideoAdClosedEvent(); }},
        {"ClearInterstitialTimer", [&] { ads->ClearInterstitialTimer(); }},
    };
    // Cooldown 2 s: started at t, restarted by another kind at t + 1, so it ends at t + 3.
    for (const Starter& first : starters) {
        for (const Starter& second : starters) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            first.start();
            world.StepSeconds(1.0f);
            EXPECT_FALSE(ads->ShowInterstitial("p"));
            second.start();
            world.StepSeconds(1.9f);
            EXPECT_FALSE(ads->ShowInterstitial("p"));
            world.StepSeconds(0.2f);
            EXPECT_TRUE(ads->ShowInterstitial("p"));
        }
    }
}

// The 4 s value is read at the start, so lowering it to 1 afterwards does not shorten the running
// cooldown: blocked at 3.9 s, open at 4.1 s.
TEST_F(InterstitialTest, CooldownLengthIsReadWhenItStartsAndFollowsTheRemoteValue)
{
    config->SetJsonToConfig("interstitial_timeout", "4");
    ads->ClearInterstitialTimer();
    config->SetJsonToConfig("interstitial_timeout", "1");
    world.StepSeconds(3.9f);
    EXPECT_FALSE(ads->ShowInterstitial("p"));
    world.StepSeconds(0.2f);
    EXPECT_TRUE(ads->ShowInterstitial("p"));
}

// At half speed the 2 s cooldown takes 4 s of stepping: 3.9 s gives 1.95 s of game time, 4.1 s
// gives 2.05 s.
TEST_F(InterstitialTest, CooldownRunsOnGameTime)
{
    Engine::Time::SetTimeScale(0.5f);
    ads->ClearInterstitialTimer();
    world.StepSeconds(3.9f);
    EXPECT_FALSE(ads->ShowInterstitial("p"));
    world.StepSeconds(0.2f);
    EXPECT_TRUE(ads->ShowInterstitial("p"));
}

// The close report carries no placement, so the manager has to remember the one from the accepted
// request. The event goes out first, then listeners are told, and the next load comes last.
TEST_F(InterstitialTest, CloseSendsShowWithTheAcceptedPlacementAndLoadsAgain)
{
    ASSERT_TRUE(ads->ShowInterstitial("level_end"));
    journal->Take();
    ads->InterstitialAdClosedEvent();
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_interstitial_show", "raised:InterstitialClosed", "LoadInterstitial"}));
    EXPECT_EQ(ParametersOf("ad_interstitial_show"), (AnalyticsParameters{{"placement", "level_end"}}));
}

TEST_F(InterstitialTest, ShowFailureSendsTheCodeRaisesAndLoadsAgainWithoutCooldown)
{
    ASSERT_TRUE(ads->ShowInterstitial("shop"));
    journal->Take();
    ads->InterstitialAdShowFailedEvent("E7");
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_interstitial_fail", "raised:InterstitialShowFailed", "LoadInterstitial"}));
    EXPECT_EQ(ParametersOf("ad_interstitial_fail"), (AnalyticsParameters{{"fail_reason", "E7"}, {"placement", "shop"}}));
    // Shown at once, with no step between: a failed show starts no cooldown, unlike a close.
    EXPECT_TRUE(ads->ShowInterstitial("shop"));
}

// The limit is set to 100 and the delay to 1 s. Each failure must lead to one load between 0.9 and
// 1.1 s later; failure 101 only logs and schedules nothing.
TEST_F(InterstitialTest, ReloadsStopAtTheLimitUntilAReadyReport)
{
    config->Set(2.0f, 1, 100);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        ads->InterstitialAdLoadFailedEvent();
        world.StepSeconds(0.9f);
        ASSERT_TRUE(journal->entries.empty()) << "attempt " << attempt;
        world.StepSeconds(0.2f);
        ASSERT_EQ(journal->Take(), Strings{"LoadInterstitial"}) << "attempt " << attempt;
    }
    EXPECT_TRUE(world.Log().Lines().empty());

    ads->InterstitialAdLoadFailedEvent();
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(world.Log().Lines()[0].text, "Max interstitial reload attempts reached");
    world.StepSeconds(3.0f);
    EXPECT_TRUE(journal->Take().empty());

    // Loads after a close or a show failure are still asked for.
    ads->InterstitialAdClosedEvent();
    ads->InterstitialAdShowFailedEvent("E");
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_interstitial_show", "raised:InterstitialClosed", "LoadInterstitial",
                                        "event:ad_interstitial_fail", "raised:InterstitialShowFailed", "LoadInterstitial"}));

    // A ready report sets the attempt count back, so the next failure is retried and the limit
    // message is not logged a second time.
    ads->InterstitialAdReadyEvent();
    ads->InterstitialAdLoadFailedEvent();
    world.StepSeconds(1.1f);
    EXPECT_EQ(journal->Take(), Strings{"LoadInterstitial"});
    EXPECT_EQ(world.Log().Count("Max interstitial reload attempts reached"), 1);
}

// A new failure replaces the waiting retry. With failures at 0 and 0.5 s, nothing has loaded at
// 1.1 s, although the first retry was due at 1 s; the load due at 1.5 s is there by 1.6 s, and
// none follows by 3.6 s.
TEST_F(InterstitialTest, FailuresWithinTheDelayLeaveOneRetryTimedFromTheLast)
{
    ads->InterstitialAdLoadFailedEvent();
    world.StepSeconds(0.5f);
    ads->InterstitialAdLoadFailedEvent();
    world.StepSeconds(0.6f);
    EXPECT_TRUE(journal->Take().empty());
    world.StepSeconds(0.5f);
    EXPECT_EQ(journal->Take(), Strings{"LoadInterstitial"});
    world.StepSeconds(2.0f);
    EXPECT_TRUE(journal->Take().empty());
}

// Leaves one cooldown and one reload timer pending. Dispose keeps both; they end when the
// container and the local pointer, which hold the manager, go out of scope.
TEST(AdManagerLifetimeTest, PendingTimersEndWithTheManager)
{
    Engine::Testing::HeadlessWorld world;
    world.GetWorld().AddSystem(std::make_unique<Rx::TimerSystem>());
    Rx::TimerScheduler::Main().Clear();
    auto journal = std::make_shared<Journal>();
    {
        DI::Container container;
        BindTestAdapter(container, journal, std::make_shared<TestAdConfig>(), std::make_shared<RecordingAnalytics>(journal));
        container.FinishInstall();
        auto ads = container.Resolve<TestAdAdapter>();
        ads->ClearInterstitialTimer();
        ads->InterstitialAdLoadFailedEvent();
        ads->Dispose();
        EXPECT_EQ(Rx::TimerScheduler::Main().PendingCount(), 2u);  // disposal leaves them running
    }
    EXPECT_EQ(Rx::TimerScheduler::Main().PendingCount(), 0u);
    world.StepSeconds(31.0f);
    EXPECT_EQ(journal->Take(), Strings{"OnInitialize"});
}

// --- Banners.

class BannerTest : public AdManagerTest {};

// A loaded report is what switches DisplayBanner from asking for a load to showing. With no_ads
// set it asks for a load again, even though a banner has loaded.
TEST_F(BannerTest, DisplayLoadsUntilABannerHasLoadedThenShowsUnlessAdFree)
{
    ads->DisplayBanner();
    EXPECT_EQ(journal->Take(), Strings{"LoadBanner"});

    ads->BannerAdLoadedEvent();
    EXPECT_EQ(journal->Take(), Strings{"event:ad_banner_show"});
    EXPECT_EQ(ParametersOf("ad_banner_show"), std::nullopt);  // an absent map, not an empty one

    ads->DisplayBanner();
    ads->HideBanner();
    ads->DisplayBanner();
    EXPECT_EQ(journal->Take(), (Strings{"ShowBanner", "HideBanner", "ShowBanner"}));

    Engine::PlayerPrefs::SetInt("no_ads", 1);
    ads->DisplayBanner();
    EXPECT_EQ(journal->Take(), Strings{"LoadBanner"});
    ExpectAllSentToDefault();
}

// The failure event has no placement, and the failure does not count as a loaded banner.
TEST_F(BannerTest, LoadFailureSendsTheReasonAloneAndTheNextDisplayAsksAgain)
{
    ads->BannerAdLoadFailedEvent("NO_FILL");
    EXPECT_EQ(ParametersOf("ad_banner_fail"), (AnalyticsParameters{{"fail_reason", "NO_FILL"}}));
    journal->Take();
    ads->DisplayBanner();
    EXPECT_EQ(journal->Take(), Strings{"LoadBanner"});
}

}  // namespace
}  // namespace Orvik::Core::Ads::Testing
