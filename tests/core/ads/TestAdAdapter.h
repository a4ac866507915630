/*
 * Supplies the concrete adapter and settings that let the abstract ad manager's logic run without
 * a network. Control enters through the public operations and notifications, runs through the base
 * class and comes out at the overridden hooks, which only write to the journal. No hook reports
 * back, so after a show or load call a test must play the matching notification itself.
 */
#pragma once

#include <memory>
#include <string>

#include "core/ads/AbstractAdManager.h"
#include "tests/core/ads/Journal.h"

namespace Orvik::Core::Ads::Testing {

/// Settings asset of the test adapter, with setters for the authored values.
class TestAdConfig final : public AbstractAdConfig {
public:
    // Values are stored as given, with no range check.
    void Set(float interstitialTimeout, int reloadTimeoutSec, int reloadMaxAttempts)
    {
        m_interstitialTimeout = interstitialTimeout;
        m_interstitialReloadTimeoutSec = reloadTimeoutSec;
        m_interstitialReloadMaxAttempts = reloadMaxAttempts;
    }
};

/// An ad adapter without a network: notes each hook call in the journal, answers the readiness checks
/// from its two switches, and makes the notification operations public so tests play the network.
class TestAdAdapter final : public AbstractAdManager {
public:
    void Inject(DI::Resolver& resolver) override
    {
        AbstractAdManager::Inject(resolver);
        // The hooks use this pointer unchecked, so none of them may run before this method has
        // finished.
        m_journal = resolver.Resolve<Journal>();
    }

    using AbstractAdManager::ShowInterstitial;

    using AbstractAdManager::IsShareAdsData;
    using AbstractAdManager::SendStatus;

    using AbstractAdManager::RewardedVideoAdClickedEvent;
    using AbstractAdManager::RewardedVideoAdClosedEvent;
    using AbstractAdManager::RewardedVideoAdOpenedEvent;
    using AbstractAdManager::RewardedVideoAdRewardedEvent;
    using AbstractAdManager::RewardedVideoAdShowFailedEvent;
    using AbstractAdManager::RewardedVideoAvailabilityChangedEvent;

    using AbstractAdManager::BannerAdClickedEvent;
    using AbstractAdManager::BannerAdLoadedEvent;
    using AbstractAdManager::BannerAdLoadFailedEvent;
    using AbstractAdManager::InterstitialAdClickedEvent;
    using AbstractAdManager::InterstitialAdClosedEvent;
    using AbstractAdManager::InterstitialAdLoadFailedEvent;
    using AbstractAdManager::InterstitialAdReadyEvent;
    using AbstractAdManager::InterstitialAdShowFailedEvent;

    void HideBanner() override { m_journal->Add("HideBanner"); }

    // Both start out ready, so a test touches a switch only when it wants a refusal or sets the
    // state explicitly.
    bool rewardedReady = true;
    bool interstitialReady = true;

protected:
    void ShowRewardedVideo() override { m_journal->Add("ShowRewardedVideo"); }
    // This override would hide the base overload that takes a placement; the using-declaration
    // above keeps that one callable on the adapter.
    void ShowInterstitial() override { m_journal->Add("ShowInterstitial"); }
    void ShowBanner() override { m_journal->Add("ShowBanner"); }
    void LoadInterstitial() override { m_journal->Add("LoadInterstitial"); }
    void LoadBanner() override { m_journal->Add("LoadBanner"); }
    // Readiness checks leave no journal entry, so how often the manager asks does not affect the
    // compared sequences.
    bool IsRewardedVideoReady() override { return rewardedReady; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void OnInitialize() override { m_journal->Add("OnInitialize"); }

private:
    std::shared_ptr<Journal> m_journal;
};

}  // namespace Orvik::Core::Ads::Testing
