#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {

/// A fresh folder under the system's temporary folder, removed with everything in it at tear-down,
/// and a capture of every log line written meanwhile.
class StoreFolderTest : public ::testing::Test {
protected:
    /// A path inside the test's folder.
    std::string PathOf(const std::string& name) const { return (m_temp / name).string(); }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder m_temp{"store"};
    const std::filesystem::path& m_folder = m_temp.Path();
    LogCapture m_capture;
    MemoryLogSink* const m_log = &m_capture.Sink();
};

}  // namespace Engine::Testing
