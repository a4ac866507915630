#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// A fresh folder of its own under the system's temporary folder ("orvik-<prefix>-XXXXXX", made by
/// mkdtemp), removed with everything in it when the object goes. Throws std::runtime_error when no
/// folder can be made, so that no test writes into a path that doesn't exist.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("orvik-" + std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder like " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        // A test may have taken the folder's permissions away to make writing into it fail.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    /// A path inside the folder (which need not exist).
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

    /// Writes `bytes` to a file relative to the folder ("scenes/Level.json"), creating its folders and
    /// replacing what was there.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const
    {
        const std::filesystem::path path = m_path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// The bytes of a file relative to the folder; empty when it can't be read.
    std::string Read(const std::filesystem::path& relative) const
    {
        std::ifstream in(m_path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_path;
};

}  // namespace Engine::Testing
