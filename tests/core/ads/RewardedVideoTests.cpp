/*
 * Drives the rewarded-video flow of the ad manager by playing the network's part: a test makes a
 * request, plays reports in a chosen order and compares the journal. The journal merges analytics
 * events, callbacks, adapter hooks and raised notifications into one sequence, so each comparison
 * also checks order. Taking the journal empties it, and tests do so after their setup to leave
 * only the entries they are about. The last two tests wire their own container instead of using
 * the fixture's, because they vary what is bound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/core/ads/AdManagerFixture.h"

namespace Orvik::Core::Ads::Testing {
namespace {

using Analytics::AnalyticsParameters;
using Strings = std::vector<std::string>;

// Turns report names into calls on the adapter, so that a test case can state an order of network
// reports as plain data.
class RewardedVideoTest : public AdManagerTest {
protected:
    /// Plays one network report by name.
    void Report(const std::string& report)
    {
        if (report == "Opened") ads->RewardedVideoAdOpenedEvent();
        else if (report == "Rewarded") ads->RewardedVideoAdRewardedEvent();
        else if (report == "Closed") ads->RewardedVideoAdClosedEvent();
        else FAIL() << "unknown report " << report;
    }
    void Play(const Strings& reports)
    {
        // FAIL returns from Report only, so after an unknown name the test is marked as failed but
        // the remaining reports still play.
        for (const std::string& report : reports) Report(report);
    }
};

TEST_F(RewardedVideoTest, ContainerInjectsTheAdapterAndInitializesItOnce)
{
    // The whole list is compared, so a second OnInitialize call would fail here just as a missing
    // one would.
    EXPECT_EQ(initializeJournal, Strings{"OnInitialize"});
    // The cast gives both sides the same pointer type, which makes this an identity check: the
    // interface must resolve to the very object the tests hold.
    EXPECT_EQ(container.Resolve<IAds>().get(), static_cast<IAds*>(ads.get()));
    EXPECT_EQ(ads->SendStatus(), Analytics::AnalyticsStatus::Enabled);
    EXPECT_TRUE(ads->IsShareAdsData());
}

TEST_F(RewardedVideoTest, AcceptedRequestSendsStartThenAsksTheNetwork)
{
    RequestRewarded("A", "shop");
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_rewarded_start", "ShowRewardedVideo"}));
    EXPECT_EQ(ParametersOf("ad_rewarded_start"), (AnalyticsParameters{{"placement", "shop"}}));
}

TEST_F(RewardedVideoTest, ReportOrdersDecideWhichCallbacksRunAndWhatIsSent)
{
    struct Case {
        const char* name;
        Strings reports;
        Strings expected;
    };
    // The success callback and the Rewarded notification need both a reward and a close, in either
    // order. In the first case Rewarded runs only A.onFinished, and the show event waits for
    // Closed. In the second, Closed finds no reward yet and sends the cancel event, then the late
    // Rewarded sends the show event as well, so one video can produce both. In the last case the
    // second round has no "A." entries, yet events and notifications go out again.
    const Case cases[] = {
        {"opened, rewarded, closed",
         {"Opened", "Rewarded", "Closed"},
         {"raised:RewardedStarted", "A.onFinished", "A.onClosed", "event:ad_rewarded_show", "A.onFinishedSuccess",
          "raised:Rewarded"}},
        {"opened, closed, rewarded",
         {"Opened", "Closed", "Rewarded"},
         {"raised:RewardedStarted", "A.onClosed", "event:ad_rewarded_cancel", "A.onFinished", "event:ad_rewarded_show",
          "A.onFinishedSuccess", "raised:Rewarded"}},
        {"opened, closed, no reward", {"Opened", "Closed"}, {"raised:RewardedStarted", "A.onClosed", "event:ad_rewarded_cancel"}},
        {"callbacks are one-shot",
         {"Opened", "Rewarded", "Closed", "Opened", "Rewarded", "Closed"},
         {"raised:RewardedStarted", "A.onFinished", "A.onClosed", "event:ad_rewarded_show", "A.onFinishedSuccess",
          "raised:Rewarded", "raised:RewardedStarted", "event:ad_rewarded_show", "raised:Rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestRewarded("A");
        // Drops the start event and the adapter's show entry, so that c.expected covers the
        // reports alone.
        journal->Take();
        Play(c.reports);
        EXPECT_EQ(journal->Take(), c.expected);
        Play({"Opened"});  // the next case starts from a fresh video
        journal->Take();
    }
}

TEST_F(RewardedVideoTest, CloseRestartsTheCooldownBeforeOnClosedRuns)
{
    bool blockedInsideOnClosed = false;
    // The callback asks for an interstitial while the close report is still being handled. It is
    // refused only if the cooldown was restarted before the callback ran; restarting it afterwards
    // would let an interstitial follow the rewarded video directly.
    ads->TryShowRewardedVideo([&] { blockedInsideOnClosed = !ads->ShowInterstitial("inside"); }, nullptr, nullptr, nullptr, "");
    Play({"Opened", "Closed"});
    EXPECT_TRUE(blockedInsideOnClosed);
    // A refusal alone does not say why it happened; the log line ties it to the cooldown rather
    // than to readiness.
    EXPECT_TRUE(world.Log().Contains("Interstitial Cooldown"));
}

TEST_F(RewardedVideoTest, EventsCarryThePlacementOfTheAcceptedRequest)
{
    RequestRewarded("A", "level_end");
    // Closing before the reward yields a cancel event and then a show event, so this single run
    // gives three event kinds to compare.
    Play({"Opened", "Closed", "Rewarded"});
    const AnalyticsParameters placement{{"placement", "level_end"}};
    EXPECT_EQ(ParametersOf("ad_rewarded_start"), placement);
    EXPECT_EQ(ParametersOf("ad_rewarded_cancel"), placement);
    EXPECT_EQ(ParametersOf("ad_rewarded_show"), placement);
    ExpectAllSentToDefault();
}

TEST_F(RewardedVideoTest, EmptyPlacementLeavesThePlacementParameterOut)
{
    RequestRewarded("A", "");
    Play({"Opened", "Rewarded", "Closed"});
    EXPECT_EQ(ParametersOf("ad_rewarded_start"), AnalyticsParameters{});
    EXPECT_EQ(ParametersOf("ad_rewarded_show"), AnalyticsParameters{});
    // The failure event still has its reason when there is no placement, so here the map holds one
    // entry instead of none.
    ads->RewardedVideoAdShowFailedEvent("E1");
    EXPECT_EQ(ParametersOf("ad_rewarded_fail"), (AnalyticsParameters{{"fail_reason", "E1"}}));
}

// An adapter that never reports Opened: the accepted request itself clears what the previous, fully
// rewarded video left, so a mere Closed report of the next one is no reward.
TEST_F(RewardedVideoTest, AcceptedRequestClearsTheFlagsOfThePreviousVideo)
{
    RequestRewarded("A");
    Play({"Opened", "Rewarded", "Closed"});
    RequestRewarded("B");
    journal->Take();
    Play({"Closed"});
    EXPECT_EQ(journal->Take(), (Strings{"B.onClosed", "event:ad_rewarded_cancel"}));
}

TEST_F(RewardedVideoTest, SkipSwitchSucceedsAtOnceWithoutNetworkOrAnalytics)
{
    // The network is made unready on purpose: success can then come only from the skip switch,
    // which must be checked before readiness.
    ads->rewardedReady = false;
    ads->SetIsSkipRewardedVideo(true);
    RequestRewarded("A");
    EXPECT_EQ(journal->Take(), (Strings{"A.onFinishedSuccess", "A.onFinished", "A.onClosed"}));
    EXPECT_TRUE(analytics->sent.empty());
    // This check is fatal because the next lines read element 0.
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "WARNING: Rewarded ad skipped. Switch ad skipping off in the in-game debug panel.");
    // Nothing was stored: a later close report finds no callbacks.
    Play({"Opened", "Rewarded", "Closed"});
    // Reports are handled even with no request behind them: the notifications and the show event
    // still go out, and only the callbacks are absent.
    EXPECT_EQ(journal->Take(), (Strings{"raised:RewardedStarted", "event:ad_rewarded_show", "raised:Rewarded"}));
}

TEST_F(RewardedVideoTest, NotReadyCallsOnlyOnErrorAndKeepsThePreviousRequest)
{
    RequestRewarded("A", "shop");
    ads->rewardedReady = false;
    RequestRewarded("B", "menu");
    // The first two entries belong to A, which was accepted. For B the callback gets the code -1
    // while the event carries a readable reason. The callback comes before the event here; a
    // failure reported by the network has them the other way round.
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_rewarded_start", "ShowRewardedVideo", "B.onError(-1)", "event:ad_rewarded_fail"}));
    EXPECT_EQ(ParametersOf("ad_rewarded_fail"),
              (AnalyticsParameters{{"fail_reason", "RewardedVideo is not ready"}, {"placement", "menu"}}));

    // The refused request must not touch what A stored: closing runs A.onClosed, and the cancel
    // event names "shop", not "menu".
    Play({"Opened", "Closed"});
    EXPECT_EQ(journal->Take(), (Strings{"raised:RewardedStarted", "A.onClosed", "event:ad_rewarded_cancel"}));
    EXPECT_EQ(ParametersOf("ad_rewarded_cancel"), (AnalyticsParameters{{"placement", "shop"}}));
}

TEST_F(RewardedVideoTest, NotReadyWithoutPlacementSendsTheReasonAlone)
{
    ads->rewardedReady = false;
    // With all four callbacks null, the refusal path has to cope with an absent onError and still
    // send its event.
    ads->TryShowRewardedVideo(nullptr, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(ParametersOf("ad_rewarded_fail"), (AnalyticsParameters{{"fail_reason", "RewardedVideo is not ready"}}));
}

TEST_F(RewardedVideoTest, ShowFailurePassesTheNetworkCodeOnOnce)
{
    RequestRewarded("A", "shop");
    journal->Take();
    ads->RewardedVideoAdShowFailedEvent("ERR_NO_FILL");
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_rewarded_fail", "A.onError(ERR_NO_FILL)", "raised:RewardedShowFailed"}));
    EXPECT_EQ(ParametersOf("ad_rewarded_fail"), (AnalyticsParameters{{"fail_reason", "ERR_NO_FILL"}, {"placement", "shop"}}));

    // The first failure used up onError, so the second one reaches only analytics and the
    // notification.
    ads->RewardedVideoAdShowFailedEvent("again");
    EXPECT_EQ(journal->Take(), (Strings{"event:ad_rewarded_fail", "raised:RewardedShowFailed"}));
}

TEST_F(RewardedVideoTest, SecondAcceptedRequestReplacesAllFourCallbacks)
{
    RequestRewarded("A", "first");
    RequestRewarded("B", "second");
    journal->Take();
    Play({"Opened", "Rewarded", "Closed"});
    // A failure after a finished video is played just to reach onError, the one callback that the
    // three reports before it do not run.
    ads->RewardedVideoAdShowFailedEvent("late");
    EXPECT_EQ(journal->Take(), (Strings{"raised:RewardedStarted", "B.onFinished", "B.onClosed", "event:ad_rewarded_show",
                                        "B.onFinishedSuccess", "raised:Rewarded", "event:ad_rewarded_fail",
                                        "B.onError(late)", "raised:RewardedShowFailed"}));
    EXPECT_EQ(ParametersOf("ad_rewarded_show"), (AnalyticsParameters{{"placement", "second"}}));
}

TEST_F(RewardedVideoTest, RequestMadeFromACallbackKeepsItsOwnCallbacks)
{
    // The first video's onClosed stores B's callbacks while the close report is still running. The
    // manager therefore has to clear its stored callback before calling it; clearing afterwards
    // would wipe out B's, and the second round below would show no "B." entries.
    ads->TryShowRewardedVideo([&] { RequestRewarded("B"); }, nullptr, nullptr, nullptr, "");
    Play({"Opened", "Closed"});
    journal->Take();
    Play({"Opened", "Rewarded", "Closed"});
    EXPECT_EQ(journal->Take(), (Strings{"raised:RewardedStarted", "B.onFinished", "B.onClosed", "event:ad_rewarded_show",
                                        "B.onFinishedSuccess", "raised:Rewarded"}));
}

TEST_F(RewardedVideoTest, AvailabilityAndClicksRaiseTheirEvents)
{
    ads->RewardedVideoAvailabilityChangedEvent(true);
    ads->RewardedVideoAvailabilityChangedEvent(false);
    ads->RewardedVideoAdClickedEvent();
    ads->InterstitialAdClickedEvent();
    ads->BannerAdClickedEvent();
    EXPECT_EQ(journal->Take(), (Strings{"raised:Availability(true)", "raised:Availability(false)", "raised:RewardedClicked",
                                        "raised:InterstitialClicked", "raised:BannerClicked"}));
    // Availability changes and clicks are passed on as notifications only and send no analytics
    // event.
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(RewardedVideoTest, AvailabilityReadsTheAdapterChecks)
{
    // The two switches are set to opposite values and then swapped, so an availability check that
    // read the wrong one would fail in both rounds.
    ads->rewardedReady = false;
    ads->interstitialReady = true;
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    ads->rewardedReady = true;
    ads->interstitialReady = false;
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());
    EXPECT_FALSE(ads->IsInterstitialAvailable());
}

TEST(AdManagerSendStatusTest, StatusBoundUnderAdsIsTakenAndConsentChangesReplaceIt)
{
    Engine::Testing::HeadlessWorld world;
    DI::Container container;
    auto journal = std::make_shared<Journal>();
    BindTestAdapter(container, journal, std::make_shared<TestAdConfig>(), std::make_shared<RecordingAnalytics>(journal));
    container.BindValue(Analytics::AnalyticsStatus::Awaiting);  // not under "Ads": ignored
    container.BindValue(Analytics::AnalyticsStatus::Disabled).WithId("Ads");
    container.FinishInstall();
    auto ads = container.Resolve<TestAdAdapter>();

    EXPECT_EQ(ads->SendStatus(), Analytics::AnalyticsStatus::Disabled);
    EXPECT_FALSE(ads->IsShareAdsData());
    // A later consent change overrides the status taken from the container. Awaiting counts as
    // sharing, so the flag turns from false to true.
    ads->OnShareAdsDataValueSet(Analytics::AnalyticsStatus::Awaiting);
    EXPECT_EQ(ads->SendStatus(), Analytics::AnalyticsStatus::Awaiting);
    EXPECT_TRUE(ads->IsShareAdsData());
}

TEST(AdManagerInjectionTest, MissingSettingsOrAnalyticsFailWiring)
{
    Engine::Testing::HeadlessWorld world;
    DI::Container container;
    auto journal = std::make_shared<Journal>();
    BindTestAdapter(container, journal, nullptr, std::make_shared<RecordingAnalytics>(journal));
    // Settings are passed as null while analytics is supplied. Both calls stand inside the block
    // because the error may surface while installing or while resolving, and either is accepted.
    EXPECT_THROW(
        {
            container.FinishInstall();
            container.Resolve<IAds>();
        },
        DI::InjectionError);
}

}  // namespace
}  // namespace Orvik::Core::Ads::Testing
