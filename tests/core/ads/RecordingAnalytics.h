/*
 * Both CustomEvent overloads end in one place: the event-object form hands its name and parameters
 * to the name form, which first appends a record to `sent` and then adds the journal entry. The
 * journal is shared with the other recorders, so it shows where an event falls among other calls,
 * while `sent` holds the details that the journal text leaves out.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/IAnalytics.h"
#include "tests/core/ads/Journal.h"

namespace Orvik::Core::Ads::Testing {

/// An analytics sink that keeps every event it is sent and notes "event:<name>" in the journal.
class RecordingAnalytics final : public Analytics::IAnalytics {
public:
    struct Sent {
        std::string name;
        std::optional<Analytics::AnalyticsParameters> parameters;  ///< empty when the map was absent
        Analytics::AnalyticsType type;
        bool trackDefaultParams;
    };

    explicit RecordingAnalytics(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}

    std::vector<ParametersFillerFunction>& ParametersFiller() override { return m_fillers; }
    void CustomEvent(const std::string& eventName, const Analytics::AnalyticsParameters* parameters,
                     Analytics::AnalyticsType analyticsType, bool trackDefaultParams) override
    {
        // A null map pointer becomes an empty optional, so an event sent with no map stays
        // distinct from one sent with an empty map.
        sent.push_back({eventName, parameters ? std::optional(*parameters) : std::nullopt, analyticsType, trackDefaultParams});
        m_journal->Add("event:" + eventName);
    }
    void CustomEvent(const Analytics::AnalyticsEvent& analyticsEvent, Analytics::AnalyticsType analyticsType,
                     bool trackDefaultParams) override
    {
        CustomEvent(analyticsEvent.Name(), &analyticsEvent.Parameters(), analyticsType, trackDefaultParams);
    }
    void OnShareAnalyticsDataValueSet(Analytics::AnalyticsStatus status) override {}

    std::vector<Sent> sent;

private:
    std::shared_ptr<Journal> m_journal;
    std::vector<ParametersFillerFunction> m_fillers;
};

}  // namespace Orvik::Core::Ads::Testing
