/*
 * Keeps the entries in one flat list in the order added and works out the grouping by category
 * whenever it is asked for. Add holds each pair of category and title unique. Read and Report call
 * the entries' readers on a snapshot, so changes a reader makes show from the next call.
 */
#include "platform/debug_panel/SystemInformation.h"

#include <algorithm>

namespace Orvik::DebugPanel {

void SystemInformation::Add(InfoEntry entry, std::string category)
{
    for (Placed& placed : m_entries) {
        if (placed.category == category && placed.entry.Title() == entry.Title()) {
            placed.entry = std::move(entry);
            return;
        }
    }
    m_entries.push_back({std::move(category), std::move(entry)});
}

bool SystemInformation::Remove(std::string_view category, std::string_view title)
{
    // Add keeps the pair unique, so at most one entry goes.
    return std::erase_if(m_entries, [&](const Placed& placed) {
               return placed.category == category && placed.entry.Title() == title;
           }) > 0;
}

std::vector<std::string> SystemInformation::Categories() const
{
    std::vector<std::string> categories;
    for (const Placed& placed : m_entries)
        if (std::find(categories.begin(), categories.end(), placed.category) == categories.end())
            categories.push_back(placed.category);
    return categories;
}

std::vector<SystemInformation::Row> SystemInformation::Read() const
{
    // Readers run on copies: a reader may add or remove entries.
    const std::vector<Placed> entries = m_entries;
    // Categories is called once, before the first reader runs, so its list matches the copies.
    // Entries added as A/x, B/y, A/z come out as x, z, y.
    std::vector<Row> rows;
    for (const std::string& category : Categories())
        for (const Placed& placed : entries)
            if (placed.category == category)
                rows.push_back({category, placed.entry.Title(), placed.entry.Value(), placed.entry.IsPrivate()});
    return rows;
}

std::vector<std::string> SystemInformation::Report() const
{
    // Private values are not even read for the report.
    const std::vector<Placed> entries = m_entries;
    // A category with only private entries leaves no line.
    std::vector<std::string> lines;
    for (const std::string& category : Categories())
        for (const Placed& placed : entries)
            if (placed.category == category && !placed.entry.IsPrivate())
                lines.push_back(category + " / " + placed.entry.Title() + ": " + placed.entry.Value());
    return lines;
}

}  // namespace Orvik::DebugPanel
