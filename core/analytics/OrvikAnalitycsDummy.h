#pragma once

#include <string>
#include <vector>

#include "core/analytics/IAnalytics.h"

namespace Modules::Core::Scripts {

/// The analytics sink of this build: drops every event and logs consent changes.
class OrvikAnalitycsDummy final : public Orvik::Core::Analytics::IAnalytics {
public:
    /// The sink's full type name, as its log line shows it.
    static constexpr const char* TYPE_NAME = "Modules.Core.Scripts.OrvikAnalitycsDummy";

    /// Empty at creation; the sink never reads it.
    std::vector<ParametersFillerFunction>& ParametersFiller() override { return m_parametersFiller; }
    /// Does nothing.
    void CustomEvent(const std::string& eventName, const Orvik::Core::Analytics::AnalyticsParameters* parameters,
                     Orvik::Core::Analytics::AnalyticsType analyticsType, bool trackDefaultParams) override {}
    /// Does nothing.
    void CustomEvent(const Orvik::Core::Analytics::AnalyticsEvent& analyticsEvent,
                     Orvik::Core::Analytics::AnalyticsType analyticsType, bool trackDefaultParams) override {}
    /// Logs "<type name>. OnShareAnalyticsDataValueSet: <status> (IsEnabled=True|False)" at information level.
    void OnShareAnalyticsDataValueSet(Orvik::Core::Analytics::AnalyticsStatus status) override;

private:
    std::vector<ParametersFillerFunction> m_parametersFiller;
};

}  // namespace Modules::Core::Scripts
