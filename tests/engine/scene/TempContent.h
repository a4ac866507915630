#pragma once

#include <filesystem>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {

/// A content folder of its own under the temp folder, made current for the test and removed after it.
/// Prefab templates stay cached for the run, so each test names its prefabs uniquely.
class TempContent {
public:
    TempContent() : m_previous(Application::ContentPath())
    {
        Application::SetContentPath(m_folder.Path().string());
        World::ClearContentCache();
    }
    ~TempContent()
    {
        Application::SetContentPath(m_previous);
        World::ClearContentCache();
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    /// Writes a file relative to the folder ("scenes/Level.json"), creating its folders.
    void Write(const std::string& relativePath, const std::string& text) const { m_folder.Write(relativePath, text); }
    const std::filesystem::path& Root() const { return m_folder.Path(); }

private:
    TempFolder m_folder{"scene"};
    std::string m_previous;
};

}  // namespace Engine::Testing
