/*
 * Collects named parameters through chained calls and renders the event as one line of text.
 */
#include "core/analytics/AnalyticsEvent.h"

namespace Orvik::Core::Analytics {

AnalyticsEvent::AnalyticsEvent(std::string name)
    : m_name(std::move(name)), m_parameters(std::make_shared<AnalyticsParameters>())
{
}

AnalyticsEvent& AnalyticsEvent::AddParameter(std::string parameterName, AnalyticsValue value)
{
    m_parameters->Add(std::move(parameterName), std::move(value));
    return *this;
}

std::string AnalyticsEvent::ToString() const
{
    std::string text = m_name + " (";
    for (const auto& [key, value] : *m_parameters) text += "\"" + key + "\": \"" + value.ToString() + "\", ";
    // Drops the last separator: `e ("a": "1", ` becomes `e ("a": "1"`. Without parameters the cut
    // would remove the " (" instead.
    if (!m_parameters->Empty()) text.resize(text.size() - 2);
    return text + ")";
}

}  // namespace Orvik::Core::Analytics
