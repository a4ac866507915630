#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Orvik::DebugPanel {

/// One line of the system-information page: a title and a value read each time the page shows it.
/// A private entry is shown on the device but left out of the shareable report.
class InfoEntry {
public:
    /// An entry whose value is `value()` at show time; an empty function shows an empty value.
    InfoEntry(std::string title, std::function<std::string()> value, bool isPrivate = false)
        : m_title(std::move(title)), m_value(std::move(value)), m_isPrivate(isPrivate)
    {
    }
    /// Same as the constructor.
    static InfoEntry Create(std::string title, std::function<std::string()> value, bool isPrivate = false)
    {
        return InfoEntry(std::move(title), std::move(value), isPrivate);
    }

    const std::string& Title() const { return m_title; }
    bool IsPrivate() const { return m_isPrivate; }
    /// Reads the value now; a reader that throws gives "(error: <what>)".
    std::string Value() const;

private:
    std::string m_title;
    std::function<std::string()> m_value;
    bool m_isPrivate = false;
};

}  // namespace Orvik::DebugPanel
