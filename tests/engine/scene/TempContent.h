#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"

namespace Engine::Testing {

/// A content folder of its own under the temp folder, made current for the test and removed after it.
/// Prefab templates stay cached for the run, so each test names its prefabs uniquely.
class TempContent {
public:
    TempContent()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvik-scene-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        m_previous = Application::ContentPath();
        Application::SetContentPath(m_root.string());
        World::ClearContentCache();
    }
    ~TempContent()
    {
        Application::SetContentPath(m_previous);
        World::ClearContentCache();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    /// Writes a file relative to the folder ("scenes/Level.json"), creating its folders.
    void Write(const std::string& relativePath, const std::string& text) const
    {
        const std::filesystem::path path = m_root / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::string m_previous;
};

}  // namespace Engine::Testing
