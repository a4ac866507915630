#pragma once

#include "core/remote_config/RemoteConfig.h"
#include "core/remote_config/RemoteFloatField.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Core::Ads {

/// Ad settings asset, the base of a concrete adapter module's asset. The interstitial cooldown is
/// remote-overridable as the float field "interstitial_timeout".
class AbstractAdConfig : public RemoteConfig {
public:
    /// Remote marker of `m_interstitialTimeout`.
    static inline const RemoteFloatField INTERSTITIAL_TIMEOUT_FIELD{"interstitial_timeout"};

    /// Seconds of game time that interstitials stay blocked after a full-screen ad.
    float InterstitialTimeout() const { return m_interstitialTimeout; }
    /// Seconds of game time before an interstitial that failed to load is asked for again.
    int InterstitialReloadTimeoutSec() const { return m_interstitialReloadTimeoutSec; }
    /// Timed reloads allowed in a row without a ready report.
    int IntersitialReloadMaxAttempts() const { return m_interstitialReloadMaxAttempts; }

    /// Declares the serialized fields; a concrete asset calls `t.Base<AbstractAdConfig>()` first.
    static void Reflect(Engine::TypeBuilder<AbstractAdConfig>& t)
    {
        t.Field("m_interstitialTimeout", &AbstractAdConfig::m_interstitialTimeout)
            .Field("m_interstitialReloadTimeoutSec", &AbstractAdConfig::m_interstitialReloadTimeoutSec)
            .Field("m_interstitialReloadMaxAttempts", &AbstractAdConfig::m_interstitialReloadMaxAttempts);
    }

protected:
    /// Only concrete adapter assets are created.
    AbstractAdConfig() = default;

    void CollectRemoteFields(RemoteFieldList& fields) override
    {
        fields.Add(INTERSTITIAL_TIMEOUT_FIELD, m_interstitialTimeout);
        RemoteConfig::CollectRemoteFields(fields);
    }

    float m_interstitialTimeout = 30.0f;
    int m_interstitialReloadTimeoutSec = 5;
    int m_interstitialReloadMaxAttempts = 100;
};

}  // namespace Orvik::Core::Ads
