/*
 * Converts platform names to and from their enum values and works out the content and data
 * folders. Each folder lookup runs afresh per call, taking an explicitly set path first, then the
 * environment, then a relative default.
 */
#include "engine/runtime/Application.h"

#include <cstdlib>

namespace Engine {

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool Application::ParsePlatform(const std::string& text, RuntimePlatform& out)
{
    if (text == "android") out = RuntimePlatform::Android;
    else if (text == "ios") out = RuntimePlatform::IPhonePlayer;
    else if (text == "desktop") out = RuntimePlatform::Desktop;
    else if (text == "editor") out = RuntimePlatform::Editor;
    else return false;
    return true;
}

const char* Application::PlatformName(RuntimePlatform platform)
{
    switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::Desktop: return "desktop";
    case RuntimePlatform::Editor: return "editor";
    }
    return "desktop";
}

std::string Application::ContentPath()
{
    if (!s_contentPath.empty()) return s_contentPath;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ORVIK_CONTENT_DIR"); env && *env) return env;
    return "content";
}

std::string Application::PersistentDataPath()
{
    if (!s_dataPath.empty()) return s_dataPath;
    if (const char* env = std::getenv("ORVIK_DATA_DIR"); env && *env) return env;
    // Only the two shared base folders get an orvik subfolder; explicit paths are used as given.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orvik";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orvik";
    return ".orvik";
}

}  // namespace Engine
