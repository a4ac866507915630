/*
 * Plays out a rewarded request by picking one of the caller's callbacks up front, then running it
 * within the call or from a timer. The flag m_isRewardShowing marks the time between the started
 * event and the end of the callback, and requests made in that time are refused.
 */
#include "core/ads/OrvikAdsSimulator.h"

#include <utility>

#include "engine/base/Assert.h"
#include "platform/rx/Observable.h"

namespace Modules::Core {

namespace {
constexpr const char* ERROR_CODE = "-1";
}  // namespace

OrvikAdsSimulator::OrvikAdsSimulator(std::shared_ptr<OrvikAdsSimulationConfig> simulationConfig)
    : m_simulationConfig(std::move(simulationConfig))
{
    ENGINE_ASSERT(m_simulationConfig != nullptr, "the ads simulator needs its simulation settings");
}

bool OrvikAdsSimulator::IsRewardedVideoAvailable() { return m_simulationConfig->RewardCase() != AdsRewardCase::NoInternet; }

void OrvikAdsSimulator::TryShowRewardedVideo(Action onClosed, Action onFinished, Action onFinishedSuccess,
                                             ErrorAction onError, const std::string& placement)
{
    // Refusal comes before the stored callbacks are replaced and before any event is raised.
    if (m_isRewardShowing || m_simulationConfig->RewardCase() == AdsRewardCase::None) {
        if (onError) onError(ERROR_CODE);
        return;
    }
    RewardWatchedCallback = std::move(onFinishedSuccess);
    RewardClosedCallback = std::move(onClosed);
    // Binds the error code so that this callback has the same argument-free type as the other
    // outcomes.
    NoInternetCallback = [onError = std::move(onError)] {
        if (onError) onError(ERROR_CODE);
    };

    Action outcome;
    switch (m_simulationConfig->RewardCase()) {
    case AdsRewardCase::RewardWatched: outcome = RewardWatchedCallback; break;
    case AdsRewardCase::CloseReward: outcome = RewardClosedCallback; break;
    case AdsRewardCase::NoInternet: outcome = NoInternetCallback; break;
    case AdsRewardCase::None: break;
    }
    SimulateVideo(std::move(outcome));
}

void OrvikAdsSimulator::SimulateVideo(Action outcome)
{
    const bool noInternet = m_simulationConfig->RewardCase() == AdsRewardCase::NoInternet;
    m_adEvents.rewardedVideoAvailabilityChanged.Invoke(!noInternet);
    // This path never sets the flag, so another request can follow at once.
    if (noInternet) {
        m_adEvents.rewardedVideoAdShowFailed.Invoke();
        if (outcome) outcome();
        return;
    }
    m_adEvents.rewardedVideoAdStarted.Invoke();
    m_isRewardShowing = true;
    // A weak pointer, since a shared one held by the timer would keep the token from expiring.
    std::weak_ptr<bool> alive = m_lifeToken;
    // Only a watched video is a rewarded one; a closed video ends with onClosed alone.
    const bool rewarded = m_simulationConfig->RewardCase() == AdsRewardCase::RewardWatched;
    Orvik::Rx::Observable::Timer(m_simulationConfig->DelayToEndAds())
        ->Subscribe([this, alive, rewarded, outcome = std::move(outcome)](const Orvik::Rx::Unit&) {
            if (alive.expired()) return;
            if (rewarded) m_adEvents.rewardedVideoAdRewarded.Invoke();
            if (outcome) outcome();
            // The callback may have destroyed the simulator, so the token is tested again before
            // the member is written. Until then a request made inside the callback is still
            // refused.
            if (!alive.expired()) m_isRewardShowing = false;
        });
}

}  // namespace Modules::Core
