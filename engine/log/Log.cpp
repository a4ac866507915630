/*
 * Passes each line to a process-wide list of shared sinks, which write it to the console, a file
 * or memory. Level prefixes are added by the sinks, not by Log.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {
namespace {

std::vector<std::shared_ptr<ILogSink>>& Sinks()
{
    // Built on first use, so logging works even during static initialization.
    static std::vector<std::shared_ptr<ILogSink>> sinks;
    return sinks;
}

}  // namespace

// The names are string literals, hence null-terminated, which the %s prints of data() below depend
// on.
std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text)
{
    // A sink may add or remove sinks while writing; iterate over the list as it stood.
    auto sinks = Sinks();
    // The copied shared pointers also keep a sink alive if it removes itself during its own Write.
    for (auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink)
{
    // Null is refused here because Write calls each sink unchecked.
    if (sink) Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink)
{
    auto& sinks = Sinks();
    // Removes every entry for this sink, even if it was added twice.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { Sinks().clear(); }

void ConsoleLogSink::Write(LogLevel level, std::string_view text)
{
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The explicit length is needed because a string_view may lack a terminator.
    if (level == LogLevel::Info)
        std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    else
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

// If opening fails, m_file stays null and Write drops its lines silently.
FileLogSink::FileLogSink(const std::string& path) : m_file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink()
{
    if (m_file) std::fclose(m_file);
}

void FileLogSink::Write(LogLevel level, std::string_view text)
{
    if (!m_file) return;
    std::fprintf(m_file, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    // Flushed so that lines already written survive a crash of the process.
    std::fflush(m_file);
}

std::vector<std::string> MemoryLogSink::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_lines.size());
    for (const auto& line : m_lines) texts.push_back(line.text);
    return texts;
}

int MemoryLogSink::Count(std::string_view text) const
{
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace Engine
