#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace Engine::Testing {

/// The texts of `log`'s lines of one level, in the order they were written.
inline std::vector<std::string> LogTexts(const MemoryLogSink& log, LogLevel level)
{
    std::vector<std::string> texts;
    for (const MemoryLogSink::Line& line : log.Lines())
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

/// Captures every log line written while it lives (its sink is added on construction and removed on
/// destruction).
class LogCapture {
public:
    LogCapture() { Log::AddSink(m_sink); }
    ~LogCapture() { Log::RemoveSink(m_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    MemoryLogSink& Sink() { return *m_sink; }
    const MemoryLogSink& Sink() const { return *m_sink; }
    const std::vector<MemoryLogSink::Line>& Lines() const { return m_sink->Lines(); }
    /// The texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const { return LogTexts(*m_sink, level); }
    std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }
    std::vector<std::string> Infos() const { return Texts(LogLevel::Info); }

private:
    std::shared_ptr<MemoryLogSink> m_sink = std::make_shared<MemoryLogSink>();
};

}  // namespace Engine::Testing
