#pragma once

#include <memory>
#include <string>

#include "core/analytics/AnalyticsParameters.h"

namespace Orvik::Core::Analytics {

/// A named analytics event with its parameters. Copies share one parameter map: a parameter added
/// through any copy is seen by all.
class AnalyticsEvent {
public:
    /// An event named `name` with a new, empty parameter map.
    explicit AnalyticsEvent(std::string name);

    const std::string& Name() const { return m_name; }
    /// The shared parameter map.
    AnalyticsParameters& Parameters() const { return *m_parameters; }

    /// Adds a parameter and returns this record, so that calls chain. Throws std::invalid_argument when
    /// `parameterName` is already present.
    AnalyticsEvent& AddParameter(std::string parameterName, AnalyticsValue value);

    /// `name ("key": "value", "key2": "value2")` in the order the parameters were added; `name ()`
    /// without parameters.
    std::string ToString() const;

private:
    std::string m_name;
    std::shared_ptr<AnalyticsParameters> m_parameters;
};

}  // namespace Orvik::Core::Analytics
