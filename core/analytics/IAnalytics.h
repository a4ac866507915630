#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsParameters.h"
#include "core/analytics/AnalyticsStatus.h"
#include "core/analytics/AnalyticsType.h"

namespace Orvik::Core::Analytics {

/// The analytics contract: named events with parameters, addressed to a set of services, and the
/// player's data-sharing consent. Main thread only.
class IAnalytics {
public:
    /// A function that takes an event's parameter map and returns the map to send.
    using ParametersFillerFunction = std::function<AnalyticsParameters(const AnalyticsParameters&)>;

    virtual ~IAnalytics() = default;

    /// The sink's list of parameter fillers; callers may add to it.
    virtual std::vector<ParametersFillerFunction>& ParametersFiller() = 0;
    /// Sends `eventName` with `parameters` (nullptr when the event has no map; read during the call only)
    /// to the services of `analyticsType`; `trackDefaultParams` asks the sink to add its default parameters.
    virtual void CustomEvent(const std::string& eventName, const AnalyticsParameters* parameters,
                             AnalyticsType analyticsType, bool trackDefaultParams) = 0;
    /// Sends an event given as a record.
    virtual void CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType,
                             bool trackDefaultParams) = 0;
    /// The player's consent has been set to `status`.
    virtual void OnShareAnalyticsDataValueSet(AnalyticsStatus status) = 0;
};

}  // namespace Orvik::Core::Analytics
