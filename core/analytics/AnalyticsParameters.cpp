/*
 * Keeps parameters in a plain vector, which preserves their order; key lookup is a linear scan,
 * and every insertion runs one first to keep keys unique.
 */
#include "core/analytics/AnalyticsParameters.h"

#include <stdexcept>

#include "engine/reflect/ContentReport.h"

namespace Orvik::Core::Analytics {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) Add(entry.first, entry.second);
}

void AnalyticsParameters::Add(std::string key, AnalyticsValue value)
{
    // Tested before the insertion, so a throw leaves the map as it was.
    if (ContainsKey(key)) throw std::invalid_argument(Engine::ContentText("An item with the same key has already been added. Key: {}",
                                                                          key));
    m_entries.emplace_back(std::move(key), std::move(value));
}

const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key) return &entry.second;
    // ContainsKey relies on this null to report an absent key.
    return nullptr;
}

}  // namespace Orvik::Core::Analytics
