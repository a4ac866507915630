#pragma once

#include "core/ads/IAds.h"
#include "engine/event/Event.h"

namespace Orvik::Core::Ads {

/// The eight events of the ad contract, owned and raised by one IAds implementation.
struct AdEvents {
    Engine::Event<bool> rewardedVideoAvailabilityChanged;
    Engine::Event<> rewardedVideoAdShowFailed;
    Engine::Event<> rewardedVideoAdStarted;
    Engine::Event<> rewardedVideoAdRewarded;
    Engine::Event<> rewardedVideoAdClicked;
    Engine::Event<> interstitialAdClicked;
    Engine::Event<> interstitialAdClosed;
    Engine::Event<> bannerAdClicked;
};

/// An IAds whose events live in one AdEvents record: it hands out their sinks, and the derived class
/// raises them through `m_adEvents`.
class AdEventSource : public IAds {
public:
    Engine::Sink<bool> EventOnRewardedVideoAvailabilityChanged() final
    {
        return m_adEvents.rewardedVideoAvailabilityChanged.GetSink();
    }
    Engine::Sink<> EventOnRewardedVideoAdShowFailed() final { return m_adEvents.rewardedVideoAdShowFailed.GetSink(); }
    Engine::Sink<> EventOnRewardedVideoAdStartedEvent() final { return m_adEvents.rewardedVideoAdStarted.GetSink(); }
    Engine::Sink<> EventOnRewardedVideoAdRewardedEvent() final { return m_adEvents.rewardedVideoAdRewarded.GetSink(); }
    Engine::Sink<> EventOnRewardedVideoAdClickedEvent() final { return m_adEvents.rewardedVideoAdClicked.GetSink(); }
    Engine::Sink<> EventOnInterstitialAdClickedEvent() final { return m_adEvents.interstitialAdClicked.GetSink(); }
    Engine::Sink<> EventOnInterstitialAdClosedEvent() final { return m_adEvents.interstitialAdClosed.GetSink(); }
    Engine::Sink<> EventOnBannerAdClickedEvent() final { return m_adEvents.bannerAdClicked.GetSink(); }

protected:
    AdEvents m_adEvents;
};

}  // namespace Orvik::Core::Ads
