#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Orvik::Core::Ads::Testing {

/// One ordered record of what the doubles saw: hook calls, callbacks, sent events and raised events.
struct Journal {
    std::vector<std::string> entries;

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    /// The entries so far, then forgets them.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

}  // namespace Orvik::Core::Ads::Testing
