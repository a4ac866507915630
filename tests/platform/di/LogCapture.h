/*
 * Records log output in a memory sink that the constructor registers and the destructor removes,
 * so a test can read back the errors logged in between.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace DiTest {

/// Captures every log line for the lifetime of the object.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<Engine::MemoryLogSink>()) { Engine::Log::AddSink(m_sink); }
    ~LogCapture() { Engine::Log::RemoveSink(m_sink); }
    // A copy would share the sink, and destroying either one would remove it for both.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& line : m_sink->Lines()) {
            if (line.level == Engine::LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }
    Engine::MemoryLogSink& Sink() { return *m_sink; }

private:
    std::shared_ptr<Engine::MemoryLogSink> m_sink;
};

}  // namespace DiTest
