#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/ads/OrvikAdsSimulationConfig.h"
#include "platform/debug_panel/INotifyPropertyChanged.h"
#include "platform/debug_panel/IOptionsContainer.h"

namespace Modules::Core {

/// The testers' choice of the ads simulator's reward case in the debug panel ("Ads Simulator" /
/// "RewardCase"): a pick is written to the simulator's settings object at once, so the next rewarded
/// request plays it out. Holds the settings object it was given (the one the core installer binds).
/// Header-only, for builds with DEV_MARKETING that link platform_debug_panel.
class OrvikAdsSimulationOptions : public Orvik::DebugPanel::IOptionsContainer, public Orvik::DebugPanel::INotifyPropertyChanged {
public:
    explicit OrvikAdsSimulationOptions(std::shared_ptr<OrvikAdsSimulationConfig> config) : m_config(std::move(config)) {}

    /// The settings' reward case (RewardWatched without settings).
    AdsRewardCase RewardCase() const { return m_config ? m_config->RewardCase() : AdsRewardCase::RewardWatched; }
    /// Writes the settings' reward case and notifies "RewardCase".
    void SetRewardCase(AdsRewardCase value)
    {
        if (!m_config) return;
        m_config->SetRewardCase(value);
        PropertyChanged.Invoke(this, Orvik::DebugPanel::PropertyChangedEventArgs{"RewardCase"});
    }

    std::vector<Orvik::DebugPanel::OptionDefinition> GetOptions() override
    {
        return {Orvik::DebugPanel::OptionDefinition::MakeEnum<AdsRewardCase>(
            "RewardCase", "Ads Simulator", [this] { return RewardCase(); }, [this](AdsRewardCase v) { SetRewardCase(v); })};
    }
    /// Told after each change of the reward case.
    Orvik::DebugPanel::PropertyChangedSink PropertyChangedEvent() override { return PropertyChanged.GetSink(); }

private:
    Orvik::DebugPanel::PropertyChangedEventHandler PropertyChanged;
    std::shared_ptr<OrvikAdsSimulationConfig> m_config;
};

}  // namespace Modules::Core
