#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/log/Log.h"

namespace Engine::Testing {

/// A fresh folder under the system's temporary folder, removed with everything in it at tear-down,
/// and a capture of every log line written meanwhile.
class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvik-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        Log::AddSink(m_log);
    }

    void TearDown() override
    {
        Log::RemoveSink(m_log);
        std::error_code ec;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_folder, ec);
    }

    /// A path inside the test's folder.
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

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

    std::filesystem::path m_folder;
    std::shared_ptr<MemoryLogSink> m_log = std::make_shared<MemoryLogSink>();
};

}  // namespace Engine::Testing
