/*
 * Sits between the game's ad requests and a network adapter. A request passes the skip, cooldown
 * and readiness checks, then reaches an adapter hook; the adapter later calls the notification
 * methods, which run the stored callbacks, send analytics and raise events. A rewarded video
 * completes once both its close and its reward have been reported, in either order, while
 * interstitials use two timers, one for the cooldown and one for load retries. Inject must run
 * before requests and reports, because they use the settings and analytics pointers it fills.
 */
#include "core/ads/AbstractAdManager.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/rx/Observable.h"

namespace Orvik::Core::Ads {

using Analytics::AnalyticsParameters;
using Analytics::AnalyticsStatus;
using Analytics::AnalyticsType;

namespace {

constexpr const char* NO_ADS_KEY = "no_ads";
constexpr const char* PLACEMENT = "placement";
constexpr const char* FAIL_REASON = "fail_reason";
constexpr const char* NOT_READY_ERROR_CODE = "-1";

/// Runs a stored one-shot callback: it is cleared first, so that a callback that makes a new request
/// keeps the callbacks that request stores.
template <class Callback, class... Args>
void RunOnce(Callback& stored, Args&&... args)
{
    // The local keeps the callable alive while it runs, even if it refills `stored`. A repeated
    // report finds the slot empty and does nothing.
    Callback callback = std::exchange(stored, nullptr);
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

AbstractAdManager::~AbstractAdManager()
{
    // The timers' actions point at this object; they must not outlive it.
    m_interCooldown.Dispose();
    m_interReload.Dispose();
}

void AbstractAdManager::Inject(DI::Resolver& resolver)
{
    m_adsConfig = resolver.Resolve<AbstractAdConfig>();
    m_analytics = resolver.Resolve<Analytics::IAnalytics>();
    // The value is copied once; later changes arrive through OnShareAdsDataValueSet().
    if (std::shared_ptr<AnalyticsStatus> status = resolver.TryResolve<AnalyticsStatus>(SEND_STATUS_ID))
        m_sendStatus = *status;
}

void AbstractAdManager::Initialize() { OnInitialize(); }

void AbstractAdManager::OnShareAdsDataValueSet(AnalyticsStatus status) { m_sendStatus = status; }

// A missing key reads as 0, so ads are on by default. The value is read on each call, so a change
// applies to the next request.
bool AbstractAdManager::HasAds() const { return Engine::PlayerPrefs::GetInt(NO_ADS_KEY, 0) == 0; }

void AbstractAdManager::OnAdFailedEvent(Analytics::IAnalytics& analytics, const std::string& eventName,
                                        const std::string& errorCode, const std::string& placement)
{
    AnalyticsParameters parameters;
    parameters.Add(FAIL_REASON, errorCode);
    if (!placement.empty()) parameters.Add(PLACEMENT, placement);
    analytics.CustomEvent(eventName, &parameters, AnalyticsType::Default, true);
}

void AbstractAdManager::OnAdFailedEvent(const std::string& eventName, const std::string& errorCode,
                                        const std::string& placement)
{
    OnAdFailedEvent(*m_analytics, eventName, errorCode, placement);
}

void AbstractAdManager::SendEvent(const std::string& eventName, const AnalyticsParameters* parameters)
{
    m_analytics->CustomEvent(eventName, parameters, AnalyticsType::Default, true);
}

AnalyticsParameters AbstractAdManager::PlacementMap() const
{
    AnalyticsParameters parameters;
    if (!m_placement.empty()) parameters.Add(PLACEMENT, m_placement);
    return parameters;
}

// Rewarded video

void AbstractAdManager::TryShowRewardedVideo(Action onClosed, Action onFinished, Action onFinishedSuccess,
                                             ErrorAction onError, const std::string& placement)
{
    // The callbacks run straight from the arguments: nothing is stored, no analytics are sent and
    // no cooldown starts.
    if (m_isSkipRewardedVideo) {
        Engine::Log::Warning("WARNING: Rewarded ad skipped. Switch ad skipping off in the in-game debug panel.");
        if (onFinishedSuccess) onFinishedSuccess();
        if (onFinished) onFinished();
        if (onClosed) onClosed();
        return;
    }
    // "no_ads" is not consulted here, so rewarded videos stay available to players who have it
    // set.
    if (IsRewardedVideoReady()) {
        // A fresh request starts from nothing, even when the adapter never reports Opened: otherwise the
        // flags of the previous video would complete this one on a mere Closed report.
        m_RewardedVideoAdClosed = false;
        m_RewardedVideoAdRewarded = false;
        m_placement = placement;
        // Overwrites whatever an earlier request left behind, such as an onError that was never
        // needed. All of this is stored before the adapter is called, so a report made during that
        // call finds it in place.
        m_onRewardedVideoAdClosedCommonAction = std::move(onClosed);
        m_onRewardedVideoAdFinishedCommonAction = std::move(onFinished);
        m_onRewardedVideoAdFinishedSuccessAction = std::move(onFinishedSuccess);
        m_onRewardedVideoAdErrorAction = std::move(onError);
        const AnalyticsParameters parameters = PlacementMap();
        SendEvent("ad_rewarded_start", &parameters);
        ShowRewardedVideo();
        return;
    }
    if (onError) onError(NOT_READY_ERROR_CODE);
    // The argument is passed on directly, since m_placement still names the last ad that was
    // started.
    OnAdFailedEvent("ad_rewarded_fail", "RewardedVideo is not ready", placement);
}

void AbstractAdManager::RewardedVideoAvailabilityChangedEvent(bool isAvailable)
{
    m_adEvents.rewardedVideoAvailabilityChanged.Invoke(isAvailable);
}

// Adapters must report this before the close or the reward, because it erases both flags.
void AbstractAdManager::RewardedVideoAdOpenedEvent()
{
    m_adEvents.rewardedVideoAdStarted.Invoke();
    m_RewardedVideoAdClosed = false;
    m_RewardedVideoAdRewarded = false;
}

void AbstractAdManager::RewardedVideoAdClickedEvent() { m_adEvents.rewardedVideoAdClicked.Invoke(); }

void AbstractAdManager::RewardedVideoAdClosedEvent()
{
    m_RewardedVideoAdClosed = true;
    // The cooldown starts before onClosed runs, so an interstitial requested from that callback is
    // refused.
    CoolDownInterstitial();
    RunOnce(m_onRewardedVideoAdClosedCommonAction);
    const AnalyticsParameters parameters = PlacementMap();
    if (m_RewardedVideoAdRewarded)
        CompleteRewardedVideo(parameters);
    else
        SendEvent("ad_rewarded_cancel", &parameters);
}

// onFinished runs as soon as the reward is reported, while onFinishedSuccess waits for the close.
// If the close came first, "ad_rewarded_cancel" has already been sent and this report still
// completes the video.
void AbstractAdManager::RewardedVideoAdRewardedEvent()
{
    m_RewardedVideoAdRewarded = true;
    RunOnce(m_onRewardedVideoAdFinishedCommonAction);
    if (m_RewardedVideoAdClosed) CompleteRewardedVideo(PlacementMap());
}

// Leaves both flags set; the next started request or Opened report clears them.
void AbstractAdManager::CompleteRewardedVideo(const AnalyticsParameters& parameters)
{
    SendEvent("ad_rewarded_show", &parameters);
    RunOnce(m_onRewardedVideoAdFinishedSuccessAction);
    m_adEvents.rewardedVideoAdRewarded.Invoke();
}

void AbstractAdManager::RewardedVideoAdShowFailedEvent(const std::string& errorCode)
{
    OnAdFailedEvent("ad_rewarded_fail", errorCode, m_placement);
    RunOnce(m_onRewardedVideoAdErrorAction, errorCode);
    m_adEvents.rewardedVideoAdShowFailed.Invoke();
}

// Interstitial

bool AbstractAdManager::ShowInterstitial(const std::string& placement)
{
    if (m_isSkipInterstitial) {
        Engine::Log::Warning("WARNING: Interstitial skipped. Switch ad skipping off in the in-game debug panel.");
        return false;
    }
    if (m_isInterstitialCooldown) {
        Engine::Log::Info("Interstitial Cooldown");
        return false;
    }
    // Placement and analytics are set up before the argument-free overload, which is the adapter's
    // hook, is called.
    if (HasAds() && IsInterstitialReady()) {
        m_placement = placement;
        const AnalyticsParameters parameters = PlacementMap();
        SendEvent("ad_interstitial_start", &parameters);
        ShowInterstitial();
        return true;
    }
    // Reached when "no_ads" is set or nothing is ready. A ready ad held back by "no_ads" is
    // refused silently; an ad that is not ready is reported as a failure, whatever "no_ads" says.
    if (IsInterstitialReady()) return false;
    Engine::Log::Info("!IsInterstitialReady()");
    OnAdFailedEvent("ad_interstitial_fail", "Interstitial is not ready", placement);
    return false;
}

void AbstractAdManager::ClearInterstitialTimer() { CoolDownInterstitial(); }

void AbstractAdManager::CoolDownInterstitial()
{
    m_isInterstitialCooldown = true;
    // The old timer must not end the new cooldown early. With a 30 s timeout and restarts at 0 s
    // and 20 s, interstitials are blocked until 50 s; the first timer, left running, would unblock
    // them at 30 s.
    m_interCooldown.Dispose();
    m_interCooldown = Rx::Observable::Timer(m_adsConfig->InterstitialTimeout())->Subscribe([this](const Rx::Unit&) {
        m_isInterstitialCooldown = false;
    });
}

void AbstractAdManager::ReloadInterstitial()
{
    // With the default limit of 100, counts 0 to 99 schedule another load and 100 stops the
    // retries until a ready report resets the count. Loads started after a close or a failed show
    // bypass this limit.
    if (m_interstitialReloadAttempts >= m_adsConfig->IntersitialReloadMaxAttempts()) {
        Engine::Log::Info("Max interstitial reload attempts reached");
        return;
    }
    m_interReload.Dispose();
    m_interReload = Rx::Observable::Timer(m_adsConfig->InterstitialReloadTimeoutSec())->Subscribe([this](const Rx::Unit&) {
        // Counted when the timer fires, not when it is set, so several failures during one wait
        // restart the wait and use up a single attempt.
        ++m_interstitialReloadAttempts;
        LoadInterstitial();
    });
}

void AbstractAdManager::InterstitialAdReadyEvent() { m_interstitialReloadAttempts = 0; }

void AbstractAdManager::InterstitialAdLoadFailedEvent() { ReloadInterstitial(); }

// No cooldown starts here, as no ad was seen. The show-failed event is this class's own rather
// than one of the shared ad events.
void AbstractAdManager::InterstitialAdShowFailedEvent(const std::string& errorCode)
{
    OnAdFailedEvent("ad_interstitial_fail", errorCode, m_placement);
    m_interstitialAdShowFailed.Invoke();
    LoadInterstitial();
}

// The cooldown runs from the close, so viewing time does not shorten it, and it is active before
// listeners hear of the close. Loading starts at once, so the next ad can be fetched while the
// cooldown runs.
void AbstractAdManager::InterstitialAdClosedEvent()
{
    CoolDownInterstitial();
    const AnalyticsParameters parameters = PlacementMap();
    SendEvent("ad_interstitial_show", &parameters);
    m_adEvents.interstitialAdClosed.Invoke();
    LoadInterstitial();
}

void AbstractAdManager::InterstitialAdClickedEvent() { m_adEvents.interstitialAdClicked.Invoke(); }

// Banner

void AbstractAdManager::DisplayBanner()
{
    if (HasAds() && m_isBannerLoaded)
        ShowBanner();
    else
        LoadBanner();
}

void AbstractAdManager::BannerAdLoadedEvent()
{
    // Nothing sets this back to false, so after the first load DisplayBanner() goes straight to
    // showing while ads are on.
    m_isBannerLoaded = true;
    SendEvent("ad_banner_show", nullptr);
}

void AbstractAdManager::BannerAdClickedEvent() { m_adEvents.bannerAdClicked.Invoke(); }

void AbstractAdManager::BannerAdLoadFailedEvent(const std::string& errorCode)
{
    // Banner requests carry no placement; the empty string leaves that parameter out of the event.
    OnAdFailedEvent("ad_banner_fail", errorCode, std::string());
}

}  // namespace Orvik::Core::Ads
