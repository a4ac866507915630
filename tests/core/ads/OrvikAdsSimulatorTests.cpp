/*
 * Checks the simulator that stands in for an ad network: the configured reward case decides which
 * events and callbacks a rewarded request gives, part of them at once and the rest after a delay
 * of 0.3 s. A started video waits on a timer of the shared main scheduler, and stepping the world
 * runs it. The recorder and the request callbacks write to one journal, so their order is checked
 * together. The scheduler outlives a test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ads/OrvikAdsSimulator.h"
#include "engine/time/Time.h"
#include "platform/di/Container.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/rx/TimerSystem.h"
#include "tests/core/ads/AdEventRecorder.h"
#include "tests/core/ads/Journal.h"
#include "tests/support/HeadlessWorld.h"

namespace Modules::Core {
namespace {

using Orvik::Core::Ads::IAds;
using Orvik::Core::Ads::Testing::AdEventRecorder;
using Orvik::Core::Ads::Testing::Journal;
using Strings = std::vector<std::string>;

/// The simulator as the core installer wires it: bound to IAds with a new settings object.
class OrvikAdsSimulatorTest : public ::testing::Test {
protected:
    // The settings are bound before FinishInstall so that the simulator is built with this very
    // object, which the tests change later. The recorder is attached last, once there is an ads
    // object to subscribe to.
    void SetUp() override
    {
        Orvik::Rx::TimerScheduler::Main().Clear();
        world.GetWorld().AddSystem(std::make_unique<Orvik::Rx::TimerSystem>());
        container.BindInstance(config);
        container.Bind<IAds>().To<OrvikAdsSimulator>().AsSingle();
        container.FinishInstall();
        ads = container.Resolve<IAds>();
        recorder = std::make_unique<AdEventRecorder>(*ads, journal);
    }
    void TearDown() override { Orvik::Rx::TimerScheduler::Main().Clear(); }

    void Request(const std::string& label)
    {
        ads->TryShowRewardedVideo([this, label] { journal->Add(label + ".onClosed"); },
                                  [this, label] { journal->Add(label + ".onFinished"); },
                                  [this, label] { journal->Add(label + ".onFinishedSuccess"); },
                                  [this, label](const std::string& code) { journal->Add(label + ".onError(" + code + ")"); },
                                  "shop");
    }

    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<OrvikAdsSimulationConfig> config = std::make_shared<OrvikAdsSimulationConfig>();
    Orvik::DI::Container container;
    std::shared_ptr<IAds> ads;
    std::unique_ptr<AdEventRecorder> recorder;
};

TEST_F(OrvikAdsSimulatorTest, NewSettingsSimulateAWatchedVideoAfterAThirdOfASecond)
{
    EXPECT_EQ(config->RewardCase(), AdsRewardCase::RewardWatched);
    EXPECT_FLOAT_EQ(config->DelayToEndAds(), 0.3f);
}

TEST_F(OrvikAdsSimulatorTest, EachCasePlaysItsOutcome)
{
    struct Case {
        AdsRewardCase rewardCase;
        bool available;
        Strings atRequest;
        Strings afterDelay;
    };
    // None counts as available and yet refuses the request with error -1, without raising an
    // event; NoInternet raises two events before the same error.
    const Case cases[] = {
        {AdsRewardCase::RewardWatched, true, {"raised:Availability(true)", "raised:RewardedStarted"},
         {"raised:Rewarded", "A.onFinishedSuccess"}},
        // A closed video is no reward: the rewarded event is not raised for it.
        {AdsRewardCase::CloseReward, true, {"raised:Availability(true)", "raised:RewardedStarted"}, {"A.onClosed"}},
        {AdsRewardCase::NoInternet, false, {"raised:Availability(false)", "raised:RewardedShowFailed", "A.onError(-1)"}, {}},
        {AdsRewardCase::None, true, {"A.onError(-1)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rewardCase));
        config->SetRewardCase(c.rewardCase);
        EXPECT_EQ(ads->IsRewardedVideoAvailable(), c.available);
        // Twice: nothing is left running by the first request.
        for (int round = 0; round < 2; ++round) {
            // The delay is 0.3 s: nothing may happen by 0.25 s, and the outcome must be there by
            // 0.35 s.
            Request("A");
            EXPECT_EQ(journal->Take(), c.atRequest);
            world.StepSeconds(0.25f);
            EXPECT_TRUE(journal->Take().empty());
            world.StepSeconds(0.1f);
            EXPECT_EQ(journal->Take(), c.afterDelay);
        }
    }
    EXPECT_TRUE(world.Log().Lines().empty());
}

// At half speed 0.55 s of stepping is 0.275 s of game time, too little; 0.65 s makes 0.325 s. At
// scale 0 the delay does not advance, so request B gets no outcome.
TEST_F(OrvikAdsSimulatorTest, DelayRunsOnGameTime)
{
    Engine::Time::SetTimeScale(0.5f);
    Request("A");
    journal->Take();
    world.StepSeconds(0.55f);
    EXPECT_TRUE(journal->Take().empty());
    world.StepSeconds(0.1f);
    EXPECT_EQ(journal->Take(), (Strings{"raised:Rewarded", "A.onFinishedSuccess"}));

    Engine::Time::SetTimeScale(0.0f);
    Request("B");
    journal->Take();
    world.StepSeconds(5.0f);
    EXPECT_TRUE(journal->Take().empty());
}

TEST_F(OrvikAdsSimulatorTest, RequestWhileAVideoRunsIsRefusedAndLeavesItAlone)
{
    Request("A");
    journal->Take();
    world.StepSeconds(0.1f);
    // A keeps the outcome chosen when it began: it still ends as watched by 0.35 s, although the
    // settings now say CloseReward. C then starts, so the end of A frees the simulator.
    config->SetRewardCase(AdsRewardCase::CloseReward);
    Request("B");
    EXPECT_EQ(journal->Take(), Strings{"B.onError(-1)"});
    world.StepSeconds(0.25f);
    EXPECT_EQ(journal->Take(), (Strings{"raised:Rewarded", "A.onFinishedSuccess"}));

    Request("C");
    EXPECT_EQ(journal->Take(), (Strings{"raised:Availability(true)", "raised:RewardedStarted"}));
}

// Null callbacks are accepted on both refusal paths; None leaves no trace, while the two entries
// come from NoInternet.
TEST_F(OrvikAdsSimulatorTest, RefusedRequestWithoutErrorCallbackDoesNothing)
{
    config->SetRewardCase(AdsRewardCase::None);
    ads->TryShowRewardedVideo(nullptr, nullptr, nullptr, nullptr, "");
    config->SetRewardCase(AdsRewardCase::NoInternet);
    ads->TryShowRewardedVideo(nullptr, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(journal->Take(), (Strings{"raised:Availability(false)", "raised:RewardedShowFailed"}));
}

TEST_F(OrvikAdsSimulatorTest, InterstitialsAndBannersSucceedWithoutEventsAndSwitchesAreIgnored)
{
    ads->SetIsSkipInterstitial(true);
    // The switches can be read back but block nothing: interstitials are still shown, four times
    // without a cooldown, and the request below starts its video.
    ads->SetIsSkipRewardedVideo(true);
    EXPECT_TRUE(ads->IsSkipInterstitial());
    EXPECT_TRUE(ads->IsSkipRewardedVideo());
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ads->ShowInterstitial("menu"));
    ads->ClearInterstitialTimer();
    EXPECT_TRUE(ads->ShowInterstitial("menu"));
    ads->DisplayBanner();
    ads->HideBanner();
    ads->OnShareAdsDataValueSet(Orvik::Core::Analytics::AnalyticsStatus::Disabled);
    EXPECT_TRUE(journal->Take().empty());

    Request("A");
    EXPECT_EQ(journal->Take(), (Strings{"raised:Availability(true)", "raised:RewardedStarted"}));
}

// The simulator dies with its 0.3 s timer still waiting, and the step of 1 s passes that moment.
// The flag lives outside the scope, so a late callback could still write to it and be noticed.
TEST(OrvikAdsSimulatorLifetimeTest, TimerFiringAfterTheSimulatorIsGoneDoesNothing)
{
    Engine::Testing::HeadlessWorld world;
    Orvik::Rx::TimerScheduler::Main().Clear();
    world.GetWorld().AddSystem(std::make_unique<Orvik::Rx::TimerSystem>());
    bool called = false;
    {
        OrvikAdsSimulator simulator(std::make_shared<OrvikAdsSimulationConfig>());
        simulator.TryShowRewardedVideo(nullptr, nullptr, [&] { called = true; }, nullptr, "");
    }
    world.StepSeconds(1.0f);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Modules::Core
