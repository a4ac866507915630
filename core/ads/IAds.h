#pragma once

#include <functional>
#include <string>

#include "core/analytics/AnalyticsStatus.h"
#include "engine/event/Event.h"

namespace Orvik::Core::Ads {

/// The ad service contract: rewarded videos, interstitials, banners and ad events. Main thread only.
///
/// Events are multicast: subscribe and unsubscribe through the returned sink (`+=`, `-=`, or `Connect`
/// for a scoped connection); only the implementation raises them. Listeners run in subscription order. A placement names the spot in the game that asked for an ad; it is
/// passed on to analytics and may be empty.
class IAds {
public:
    /// A callback without arguments; may be empty.
    using Action = std::function<void()>;
    /// A callback that receives an error code; may be empty.
    using ErrorAction = std::function<void(const std::string&)>;

    virtual ~IAds() = default;

    /// Raised with the new availability of rewarded videos.
    virtual Engine::Sink<bool> EventOnRewardedVideoAvailabilityChanged() = 0;
    /// Raised when a rewarded video failed to show.
    virtual Engine::Sink<> EventOnRewardedVideoAdShowFailed() = 0;
    /// Raised when a rewarded video started.
    virtual Engine::Sink<> EventOnRewardedVideoAdStartedEvent() = 0;
    /// Raised when a rewarded video has earned its reward.
    virtual Engine::Sink<> EventOnRewardedVideoAdRewardedEvent() = 0;
    /// Raised when a rewarded video was clicked.
    virtual Engine::Sink<> EventOnRewardedVideoAdClickedEvent() = 0;
    /// Raised when an interstitial was clicked.
    virtual Engine::Sink<> EventOnInterstitialAdClickedEvent() = 0;
    /// Raised when an interstitial was closed.
    virtual Engine::Sink<> EventOnInterstitialAdClosedEvent() = 0;
    /// Raised when a banner was clicked.
    virtual Engine::Sink<> EventOnBannerAdClickedEvent() = 0;

    /// Skip switch for rewarded videos (a tester option): requests succeed without an ad.
    virtual bool IsSkipRewardedVideo() const = 0;
    virtual void SetIsSkipRewardedVideo(bool value) = 0;
    /// True when a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Skip switch for interstitials (a tester option): requests are passed without an ad.
    virtual bool IsSkipInterstitial() const = 0;
    virtual void SetIsSkipInterstitial(bool value) = 0;
    /// True when an interstitial can be shown now.
    virtual bool IsInterstitialAvailable() = 0;

    /// Requests a rewarded video for `placement`. `onClosed` runs when the video closes, `onFinished`
    /// when the reward is reported, `onFinishedSuccess` once both have happened, `onError` with an error
    /// code when no video could be shown ("-1" when none is ready). Any callback may be empty.
    virtual void TryShowRewardedVideo(Action onClosed, Action onFinished, Action onFinishedSuccess, ErrorAction onError,
                                      const std::string& placement) = 0;
    /// Requests an interstitial for `placement`; true when the network was asked to show one.
    virtual bool ShowInterstitial(const std::string& placement) = 0;
    /// Shows the loaded banner, or asks for one.
    virtual void DisplayBanner() = 0;
    /// Hides the banner.
    virtual void HideBanner() = 0;
    /// Blocks interstitials for a full cooldown period from now.
    virtual void ClearInterstitialTimer() = 0;
    /// The player's consent to share data with the ad network has been set to `status`.
    virtual void OnShareAdsDataValueSet(Analytics::AnalyticsStatus status) = 0;
};

}  // namespace Orvik::Core::Ads
