#pragma once

#include <cstddef>
#include <string_view>

namespace Game::Play {

/// Reads a text one line at a time for the line-based file formats (replays, ghosts), passing over
/// blank lines and counting line numbers for the error texts. Keeps a view of the text, which must
/// outlive the reader.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : m_bytes(bytes) {}

    /// Moves to the next line holding more than spaces, tabs and a carriage return and gives its text,
    /// without the line break; false once the text is used up.
    bool Next(std::string_view& text)
    {
        while (m_at < m_bytes.size()) {
            std::size_t end = m_bytes.find('\n', m_at);
            if (end == std::string_view::npos) end = m_bytes.size();
            text = m_bytes.substr(m_at, end - m_at);
            m_at = end + 1;
            ++m_line;
            if (text.find_first_not_of(" \t\r") != std::string_view::npos) return true;
        }
        return false;
    }
    /// Number (from 1) of the line Next gave last; once Next returned false, of the text's last line
    /// (0 for an empty text).
    int Line() const { return m_line; }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
    int m_line = 0;
};

}  // namespace Game::Play
