#pragma once

#include <memory>
#include <string>

#include "core/ads/AdEventSource.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "platform/di/Dependencies.h"

namespace Modules::Core {

/// The ad service without a network. A rewarded request plays out the configured AdsRewardCase:
/// RewardWatched and CloseReward raise the availability and started events at once and, DelayToEndAds
/// seconds of game time later, the rewarded event followed by the caller's success or close callback;
/// NoInternet fails within the call with onError("-1"); None refuses. A request while a simulated video
/// runs is refused with onError("-1"). Interstitials always succeed; banners do nothing. No analytics
/// events are sent and the skip switches are only stored. The click events and the interstitial's closed
/// event are never raised.
class OrvikAdsSimulator final : public Orvik::Core::Ads::AdEventSource {
public:
    /// The container passes the simulation settings.
    using InjectConstructor = Orvik::DI::Dependencies<OrvikAdsSimulationConfig>;

    /// A simulator driven by `simulationConfig` (not null), read at each request.
    explicit OrvikAdsSimulator(std::shared_ptr<OrvikAdsSimulationConfig> simulationConfig);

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
