#pragma once

#include <memory>
#include <string>

#include "core/ads/AbstractAdConfig.h"
#include "core/ads/AdEventSource.h"
#include "core/ads/IAds.h"
#include "core/analytics/AnalyticsStatus.h"
#include "core/analytics/IAnalytics.h"
#include "platform/di/IInitializable.h"
#include "platform/di/Resolver.h"
#include "platform/rx/DisposableHandle.h"
#include "platform/rx/IDisposable.h"

namespace Orvik::Core::Ads {

/// Network-independent base of an ad adapter. It keeps the request bookkeeping (skip switches, the
/// stored one-shot callbacks of the rewarded request, the closed/rewarded pairing, the interstitial
/// cooldown and reload retries, the "no_ads" switch) and sends the ad analytics events; the adapter
/// supplies the network calls through the protected hooks and reports its network's notifications
/// through the protected notification operations, on the main thread.
///
/// Injection: the settings asset (AbstractAdConfig) and IAnalytics are required; an AnalyticsStatus
/// bound under the identifier "Ads" is taken as the initial SendStatus. An adapter with members of its
/// own to inject declares its own `Inject` and calls this one first. An adapter that implements the
/// hook `ShowInterstitial()` adds `using AbstractAdManager::ShowInterstitial;` to keep the public form visible.
class AbstractAdManager : public AdEventSource, public DI::IInitializable, public Rx::IDisposable {
public:
    /// Identifier under which an initial data-sharing status may be bound.
    static constexpr const char* SEND_STATUS_ID = "Ads";

    ~AbstractAdManager() override;

    /// Takes the settings, the analytics service and the optional "Ads" status from the container.
    virtual void Inject(DI::Resolver& resolver);

    /// Raised when the network fails to show an interstitial (not part of IAds).
    Engine::Sink<> EventOnInterstitialAdShowFailedEvent() { return m_interstitialAdShowFailed.GetSink(); }

    bool IsSkipRewardedVideo() const final { return m_isSkipRewardedVideo; }
    void SetIsSkipRewardedVideo(bool value) final { m_isSkipRewardedVideo = value; }
    /// The adapter's IsRewardedVideoReady().
    bool IsRewardedVideoAvailable() final { return IsRewardedVideoReady(); }
    bool IsSkipInterstitial() const final { return m_isSkipInterstitial; }
    void SetIsSkipInterstitial(bool value) final { m_isSkipInterstitial = value; }
    /// The adapter's IsInterstitialReady().
    bool IsInterstitialAvailable() final { return IsInterstitialReady(); }

    /// Skipped at once with the skip switch on (success, finished, closed, in that order); otherwise
    /// shown when a video is ready (the callbacks are stored until the network reports back); otherwise
    /// `onError("-1")` and "ad_rewarded_fail".
    void TryShowRewardedVideo(Action onClosed, Action onFinished, Action onFinishedSuccess, ErrorAction onError,
                              const std::string& placement) final;
    /// Refused (false) with the skip switch on, during the cooldown, with "no_ads" set or when none is
    /// ready; otherwise sends "ad_interstitial_start", asks the adapter to show and returns true.
    bool ShowInterstitial(const std::string& placement) final;
    /// Shows the loaded banner unless "no_ads" is set; otherwise asks the adapter to load one.
    void DisplayBanner() final;
    /// Restarts the interstitial cooldown: interstitials stay blocked a full InterstitialTimeout from now.
    void ClearInterstitialTimer() final;
    /// Stores `status` as SendStatus.
    void OnShareAdsDataValueSet(Analytics::AnalyticsStatus status) override;

    /// The container's initialise hook: hands over to the adapter's OnInitialize().
    void Initialize() override;
    /// Does nothing; pending timers keep running.
    void Dispose() override {}

    /// Sends `eventName` with "fail_reason" = `errorCode` and, when `placement` is not empty,
    /// "placement" = `placement`, addressed to Default with default parameters.
    static void OnAdFailedEvent(Analytics::IAnalytics& analytics, const std::string& eventName,
                                const std::string& errorCode, const std::string& placement);

protected:
    AbstractAdManager() = default;

    /// The player's consent to share data with the ad network; Enabled unless bound or set otherwise.
    Analytics::AnalyticsStatus SendStatus() const { return m_sendStatus; }
    /// True when SendStatus is Enabled or Awaiting.
    bool IsShareAdsData() const { return Analytics::IsEnabled(m_sendStatus); }

    /// Starts showing the rewarded video.
    virtual void ShowRewardedVideo() = 0;
    /// Shows the interstitial.
    virtual void ShowInterstitial() = 0;
    /// Shows the loaded banner.
    virtual void ShowBanner() = 0;
    /// Asks the network for a new interstitial.
    virtual void LoadInterstitial() = 0;
    /// Asks the network for a banner.
    virtual void LoadBanner() = 0;
    /// True when the network has a rewarded video ready.
    virtual bool IsRewardedVideoReady() = 0;
    /// True when the network has an interstitial ready.
    virtual bool IsInterstitialReady() = 0;
    /// The adapter's start-up (network initialisation, first loads), once wiring is complete.
    virtual void OnInitialize() = 0;

    /// Rewarded-video availability changed: raises the availability event.
    void RewardedVideoAvailabilityChangedEvent(bool isAvailable);
    /// A rewarded video opened: raises the started event and clears the closed and rewarded reports.
    void RewardedVideoAdOpenedEvent();
    /// A rewarded video was clicked.
    void RewardedVideoAdClickedEvent();
    /// The rewarded video closed: restarts the interstitial cooldown, runs the stored onClosed, then
    /// completes if the reward was reported, else sends "ad_rewarded_cancel".
    void RewardedVideoAdClosedEvent();
    /// The reward was earned: runs the stored onFinished, then completes if the close was reported.
    void RewardedVideoAdRewardedEvent();
    /// The rewarded video failed to show: "ad_rewarded_fail", the stored onError(errorCode), the show-failed event.
    void RewardedVideoAdShowFailedEvent(const std::string& errorCode);

    /// Loading an interstitial failed: retries after InterstitialReloadTimeoutSec, within the limit.
    void InterstitialAdLoadFailedEvent();
    /// Showing an interstitial failed: "ad_interstitial_fail", the show-failed event, a new load.
    void InterstitialAdShowFailedEvent(const std::string& errorCode);
    /// The interstitial closed: cooldown, "ad_interstitial_show", the closed event, a new load.
    void InterstitialAdClosedEvent();
    /// An interstitial is ready: the reload attempt counter starts over.
    void InterstitialAdReadyEvent();
    /// An interstitial was clicked.
    void InterstitialAdClickedEvent();
    /// A banner has loaded: it is shown by later DisplayBanner() calls; sends "ad_banner_show".
    void BannerAdLoadedEvent();
    /// A banner was clicked.
    void BannerAdClickedEvent();
    /// A banner failed to load: sends "ad_banner_fail".
    void BannerAdLoadFailedEvent(const std::string& errorCode);

    std::shared_ptr<AbstractAdConfig> m_adsConfig;
    std::shared_ptr<Analytics::IAnalytics> m_analytics;

private:
    /// True unless the persistent integer "no_ads" is non-zero.
    bool HasAds() const;
    void OnAdFailedEvent(const std::string& eventName, const std::string& errorCode, const std::string& placement);
    /// Sends `eventName` with `parameters` (nullptr for none) to Default with default parameters.
    void SendEvent(const std::string& eventName, const Analytics::AnalyticsParameters* parameters);
    /// "placement" = m_placement when it is not empty; empty otherwise.
    Analytics::AnalyticsParameters PlacementMap() const;
    /// Runs when both the close and the reward of a rewarded video have been reported.
    void CompleteRewardedVideo(const Analytics::AnalyticsParameters& parameters);
    void CoolDownInterstitial();
    void ReloadInterstitial();

    Engine::Event<> m_interstitialAdShowFailed;

    std::string m_placement;
    bool m_isBannerLoaded = false;
    int m_interstitialReloadAttempts = 0;
    bool m_isInterstitialCooldown = false;
    bool m_RewardedVideoAdClosed = false;
    bool m_RewardedVideoAdRewarded = false;
    Action m_onRewardedVideoAdClosedCommonAction;
    Action m_onRewardedVideoAdFinishedCommonAction;
    Action m_onRewardedVideoAdFinishedSuccessAction;
    ErrorAction m_onRewardedVideoAdErrorAction;
    Rx::DisposableHandle m_interCooldown;
    Rx::DisposableHandle m_interReload;
    bool m_isSkipRewardedVideo = false;
    bool m_isSkipInterstitial = false;
    Analytics::AnalyticsStatus m_sendStatus = Analytics::AnalyticsStatus::Enabled;
};

}  // namespace Orvik::Core::Ads
