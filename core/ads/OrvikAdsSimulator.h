#pragma once

#include <memory>
#include <string>

#include "core/ads/IAds.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "platform/di/Dependencies.h"

namespace Modules::Core {

/// The ad service without a network. A rewarded request plays out the configured AdsRewardCase:
/// RewardWatched and CloseReward raise the availability and started events at once and, DelayToEndAds
/// seconds of game time later, the rewarded event followed by the caller's success or close callback;
/// NoInternet fails within the call with onError("-1"); None refuses. A request while a simulated video
/// runs is refused with onError("-1"). Interstitials always succeed; banners do nothing. No analytics
/// events are sent and the skip switches are only stored.
class OrvikAdsSimulator final : public Orvik::Core::Ads::IAds {
public:
    /// The container passes the simulation settings.
    using InjectConstructor = Orvik::DI::Dependencies<OrvikAdsSimulationConfig>;

    /// A simulator driven by `simulationConfig` (not null), read at each request.
    explicit OrvikAdsSimulator(std::shared_ptr<OrvikAdsSimulationConfig> simulationConfig);

    Engine::Event<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_rewardedVideoAvailabilityChanged; }
    Engine::Event<>& EventOnRewardedVideoAdShowFailed() override { return m_rewardedVideoAdShowFailed; }
    Engine::Event<>& EventOnRewardedVideoAdStartedEvent() override { return m_rewardedVideoAdStarted; }
    Engine::Event<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewardedVideoAdRewarded; }
    /// Never raised.
    Engine::Event<>& EventOnRewardedVideoAdClickedEvent() override { return m_rewardedVideoAdClicked; }
    /// Never raised.
    Engine::Event<>& EventOnInterstitialAdClickedEvent() override { return m_interstitialAdClicked; }
    /// Never raised.
    Engine::Event<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialAdClosed; }
    /// Never raised.
    Engine::Event<>& EventOnBannerAdClickedEvent() override { return m_bannerAdClicked; }

    /// Stored, never read.
    bool IsSkipRewardedVideo() const override { return m_isSkipRewardedVideo; }
    void SetIsSkipRewardedVideo(bool value) override { m_isSkipRewardedVideo = value; }
    /// True unless the reward case is NoInternet.
    bool IsRewardedVideoAvailable() override;
    /// Stored, never read.
    bool IsSkipInterstitial() const override { return m_isSkipInterstitial; }
    void SetIsSkipInterstitial(bool value) override { m_isSkipInterstitial = value; }
    /// Always true.
    bool IsInterstitialAvailable() override { return true; }

    /// Simulates one video as the class comment says; `onFinished` and `placement` are not used.
    void TryShowRewardedVideo(Action onClosed, Action onFinished, Action onFinishedSuccess, ErrorAction onError,
                              const std::string& placement) override;
    /// Returns true; shows and raises nothing.
    bool ShowInterstitial(const std::string& placement) override { return true; }
    /// Does nothing.
    void DisplayBanner() override {}
    /// Does nothing.
    void HideBanner() override {}
    /// Does nothing.
    void ClearInterstitialTimer() override {}
    /// Does nothing.
    void OnShareAdsDataValueSet(Orvik::Core::Analytics::AnalyticsStatus status) override {}

private:
    /// Plays one video that ends with `outcome` (may be empty).
    void SimulateVideo(Action outcome);

    Engine::Event<bool> m_rewardedVideoAvailabilityChanged;
    Engine::Event<> m_rewardedVideoAdShowFailed;
    Engine::Event<> m_rewardedVideoAdStarted;
    Engine::Event<> m_rewardedVideoAdRewarded;
    Engine::Event<> m_rewardedVideoAdClicked;
    Engine::Event<> m_interstitialAdClicked;
    Engine::Event<> m_interstitialAdClosed;
    Engine::Event<> m_bannerAdClicked;

    Action RewardWatchedCallback;
    Action RewardClosedCallback;
    Action NoInternetCallback;
    std::shared_ptr<OrvikAdsSimulationConfig> m_simulationConfig;
    bool m_isRewardShowing = false;
    bool m_isSkipRewardedVideo = false;
    bool m_isSkipInterstitial = false;
    // Watched by the simulation timer, which is not kept: a timer that fires after the simulator is gone does nothing.
    std::shared_ptr<bool> m_lifeToken = std::make_shared<bool>(true);
};

}  // namespace Modules::Core
