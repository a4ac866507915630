#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsValue.h"

namespace Orvik::Core::Analytics {

/// The parameter map of an analytics event: values under unique string keys, kept in the order they
/// were added.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    /// An empty map.
    AnalyticsParameters() = default;
    /// A map of `entries`, added in order; throws like Add on a repeated key.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    /// Adds `value` under `key`. Throws std::invalid_argument when the key is already present.
    void Add(std::string key, AnalyticsValue value);
    /// The value under `key`, or nullptr; valid until the map changes.
    const AnalyticsValue* Find(const std::string& key) const;
    /// True when `key` is present.
    bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }

    /// Number of parameters.
    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    /// The parameters in the order they were added.
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    /// Equal when both hold the same pairs in the same order.
    friend bool operator==(const AnalyticsParameters& a, const AnalyticsParameters& b) { return a.m_entries == b.m_entries; }

private:
    std::vector<Entry> m_entries;
};

}  // namespace Orvik::Core::Analytics
