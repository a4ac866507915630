#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Severity of a log line.
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// A destination for log lines. Sinks are called on the main thread, in the order they were added.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    /// Receives one line exactly as it was logged (no prefix, no trailing newline).
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The process's one log. Lines reach every sink unchanged, character for character.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; the log shares ownership with the caller.
    static void AddSink(std::shared_ptr<ILogSink> sink);
    /// Removes a sink added earlier; unknown sinks are ignored.
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    static void ClearSinks();
};

/// Writes info lines to stdout and warnings and errors to stderr, prefixed by their level.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

/// Appends every line, prefixed by its level, to a file; flushed after each line.
class FileLogSink final : public ILogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    bool IsOpen() const { return m_file != nullptr; }
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* m_file = nullptr;
};

/// Keeps every line in memory; tests read them back.
class MemoryLogSink final : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override { m_lines.push_back({level, std::string(text)}); }
    const std::vector<Line>& Lines() const { return m_lines; }
    /// The texts alone, in order.
    std::vector<std::string> Texts() const;
    /// How many lines equal `text` exactly.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
};

/// Name of a level as written in prefixes: "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

}  // namespace Engine
