#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_panel/InfoEntry.h"

namespace Orvik::DebugPanel {

/// The system-information page's model: entries grouped by category, categories in the order their
/// first entry was added, entries in the order added. Main thread only.
class SystemInformation {
public:
    /// Category of entries added without one.
    static constexpr const char* DefaultCategory = "Default";

    /// One entry as shown, with its value read at that moment.
    struct Row {
        std::string category;
        std::string title;
        std::string value;
        bool isPrivate = false;
    };

    /// Adds an entry under `category`; an entry with the same category and title is replaced in place.
    void Add(InfoEntry entry, std::string category = DefaultCategory);
    /// Removes the entry; false when there is none.
    bool Remove(std::string_view category, std::string_view title);
    void Clear() { m_entries.clear(); }
    std::size_t Count() const { return m_entries.size(); }

    std::vector<std::string> Categories() const;
    /// Every entry grouped by category, each value read now; private entries included.
    std::vector<Row> Read() const;
    /// The page as lines to share ("Category / Title: value"), values read now and private entries left out.
    std::vector<std::string> Report() const;

private:
    struct Placed {
        std::string category;
        InfoEntry entry;
    };

    std::vector<Placed> m_entries;
};

}  // namespace Orvik::DebugPanel
