/*
 * Turns the events raised by an ads object into text entries of a journal shared with the other
 * test doubles, so a test can check raised events and other calls in one order. The constructor
 * subscribes one handler per event and keeps nothing of the ads object; each handler adds one
 * line.
 */
#pragma once

#include <memory>
#include <string>

#include "core/ads/IAds.h"
#include "tests/core/ads/Journal.h"

namespace Orvik::Core::Ads::Testing {

/// Listens to every event of an IAds and notes "raised:<event>" in the journal.
class AdEventRecorder {
public:
    AdEventRecorder(IAds& ads, std::shared_ptr<Journal> journal) : m_journal(std::move(journal))
    {
        ads.EventOnRewardedVideoAvailabilityChanged().Subscribe(this, &AdEventRecorder::OnAvailability);
        ads.EventOnRewardedVideoAdShowFailed().Subscribe(this, &AdEventRecorder::OnRewardedShowFailed);
        ads.EventOnRewardedVideoAdStartedEvent().Subscribe(this, &AdEventRecorder::OnRewardedStarted);
        ads.EventOnRewardedVideoAdRewardedEvent().Subscribe(this, &AdEventRecorder::OnRewarded);
        ads.EventOnRewardedVideoAdClickedEvent().Subscribe(this, &AdEventRecorder::OnRewardedClicked);
        ads.EventOnInterstitialAdClickedEvent().Subscribe(this, &AdEventRecorder::OnInterstitialClicked);
        ads.EventOnInterstitialAdClosedEvent().Subscribe(this, &AdEventRecorder::OnInterstitialClosed);
        ads.EventOnBannerAdClickedEvent().Subscribe(this, &AdEventRecorder::OnBannerClicked);
    }
    // The handlers are subscribed with this object's address, so a copy would record nothing by
    // itself.
    AdEventRecorder(const AdEventRecorder&) = delete;
    AdEventRecorder& operator=(const AdEventRecorder&) = delete;

    void OnAvailability(bool available) { m_journal->Add(available ? "raised:Availability(true)" : "raised:Availability(false)"); }
    void OnRewardedShowFailed() { m_journal->Add("raised:RewardedShowFailed"); }
    void OnRewardedStarted() { m_journal->Add("raised:RewardedStarted"); }
    void OnRewarded() { m_journal->Add("raised:Rewarded"); }
    void OnRewardedClicked() { m_journal->Add("raised:RewardedClicked"); }
    void OnInterstitialClicked() { m_journal->Add("raised:InterstitialClicked"); }
    void OnInterstitialClosed() { m_journal->Add("raised:InterstitialClosed"); }
    void OnBannerClicked() { m_journal->Add("raised:BannerClicked"); }
    // The constructor does not subscribe this one: AdManagerTest connects it itself, through an
    // event it reaches on its TestAdAdapter.
    void OnInterstitialShowFailed() { m_journal->Add("raised:InterstitialShowFailed"); }

private:
    std::shared_ptr<Journal> m_journal;
};

}  // namespace Orvik::Core::Ads::Testing
