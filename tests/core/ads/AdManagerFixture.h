#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/rx/TimerScheduler.h"
#include "platform/rx/TimerSystem.h"
#include "tests/core/ads/AdEventRecorder.h"
#include "tests/core/ads/Journal.h"
#include "tests/core/ads/RecordingAnalytics.h"
#include "tests/core/ads/TestAdAdapter.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::Core::Ads::Testing {

/// Binds the journal, `config`, `analytics` (either may be null to leave it unbound) and the test adapter
/// as the single IAds.
inline void BindTestAdapter(DI::Container& container, std::shared_ptr<Journal> journal, std::shared_ptr<TestAdConfig> config,
                            std::shared_ptr<RecordingAnalytics> analytics)
{
    container.BindInstance(std::move(journal));
    if (config) container.Bind<AbstractAdConfig>().FromInstance(std::move(config));
    if (analytics) container.Bind<Analytics::IAnalytics>().FromInstance(std::move(analytics));
    container.Bind<IAds, TestAdAdapter>().To<TestAdAdapter>().AsSingle();
}

/// A headless world with reactive timers, and a container that wires the test adapter with its
/// settings (cooldown 2 s, reload after 1 s, at most 3 reloads unless a test changes them), the
/// recording analytics sink and the journal. The journal starts empty in each test.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rx::TimerScheduler::Main().Clear();
        world.GetWorld().AddSystem(std::make_unique<Rx::TimerSystem>());
        config->Set(2.0f, 1, 3);
        BindTestAdapter(container, journal, config, analytics);
        container.FinishInstall();
        ads = container.Resolve<TestAdAdapter>();
        recorder = std::make_unique<AdEventRecorder>(*ads, journal);
        ads->EventOnInterstitialAdShowFailedEvent().Subscribe(recorder.get(), &AdEventRecorder::OnInterstitialShowFailed);
        initializeJournal = journal->Take();
    }
    void TearDown() override { Rx::TimerScheduler::Main().Clear(); }

    /// Request callbacks that note "<label>.onClosed" and the like in the journal.
    IAds::Action Note(const std::string& text)
    {
        return [journal = journal, text] { journal->Add(text); };
    }
    IAds::ErrorAction NoteError(const std::string& label)
    {
        return [journal = journal, label](const std::string& code) { journal->Add(label + ".onError(" + code + ")"); };
    }
    /// A rewarded request whose callbacks are noted under `label`.
    void RequestRewarded(const std::string& label, const std::string& placement = "shop")
    {
        ads->TryShowRewardedVideo(Note(label + ".onClosed"), Note(label + ".onFinished"),
                                  Note(label + ".onFinishedSuccess"), NoteError(label), placement);
    }

    /// The parameter map of the only sent event named `name`; fails the test when there is not one.
    std::optional<Analytics::AnalyticsParameters> ParametersOf(const std::string& name) const
    {
        const RecordingAnalytics::Sent* found = nullptr;
        int count = 0;
        for (const auto& sent : analytics->sent)
            if (sent.name == name) found = &sent, ++count;
        EXPECT_EQ(count, 1) << name;
        return found ? found->parameters : std::nullopt;
    }

    /// Every event so far was addressed to Default with default parameters.
    void ExpectAllSentToDefault() const
    {
        for (const auto& sent : analytics->sent) {
            EXPECT_EQ(sent.type, Analytics::AnalyticsType::Default) << sent.name;
            EXPECT_TRUE(sent.trackDefaultParams) << sent.name;
        }
    }

    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<TestAdConfig> config = std::make_shared<TestAdConfig>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
    DI::Container container;
    std::shared_ptr<TestAdAdapter> ads;
    std::unique_ptr<AdEventRecorder> recorder;
    std::vector<std::string> initializeJournal;
};

}  // namespace Orvik::Core::Ads::Testing
