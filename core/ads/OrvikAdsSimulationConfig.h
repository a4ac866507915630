#pragma once

#include "core/ads/AdsRewardCase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Modules::Core {

/// Settings of the ads simulator: the outcome of every rewarded request and its delay. The core
/// installer binds a new object, so the defaults are in force; it can also be authored as the asset
/// content/resources/OrvikAdsSimulationConfig.json.
class OrvikAdsSimulationConfig : public Engine::ScriptableObject {
public:
    /// Default file name of the asset.
    static constexpr const char* DEFAULT_FILE_NAME = "OrvikAdsSimulationConfig";

    /// The outcome of rewarded requests; read at each request.
    AdsRewardCase RewardCase() const { return m_rewardCase; }
    void SetRewardCase(AdsRewardCase value) { m_rewardCase = value; }
    /// Seconds of game time from an accepted request to the end of its simulated video.
    float DelayToEndAds() const { return m_delayToEndAds; }

    /// Declares the serialized fields.
    static void Reflect(Engine::TypeBuilder<OrvikAdsSimulationConfig>& t)
    {
        t.Field("m_rewardCase", &OrvikAdsSimulationConfig::m_rewardCase)
            .Field("m_delayToEndAds", &OrvikAdsSimulationConfig::m_delayToEndAds);
    }

private:
    AdsRewardCase m_rewardCase = AdsRewardCase::RewardWatched;
    float m_delayToEndAds = 0.3f;
};

}  // namespace Modules::Core
