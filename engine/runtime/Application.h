#pragma once

#include <string>

namespace Engine {

/// Where the game is running.
enum class RuntimePlatform { Android, IPhonePlayer, Desktop, Editor };

/// Screen orientation of the device.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The device's physical orientation as its sensors report it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// The running platform and the application's folders. The platform defaults to Desktop and is
/// set from the command line (`--platform android`).
class Application {
public:
    static RuntimePlatform Platform() { return s_platform; }
    static void SetPlatform(RuntimePlatform platform) { s_platform = platform; }
    static bool IsEditor() { return s_platform == RuntimePlatform::Editor; }
    /// Parses "android", "ios", "desktop" or "editor"; false for anything else.
    static bool ParsePlatform(const std::string& text, RuntimePlatform& out);
    static const char* PlatformName(RuntimePlatform platform);

    /// The folder holding scenes, prefabs, resources and shaders. Set by the executable
    /// (`--content`); otherwise ORVIK_CONTENT_DIR; otherwise "content" beside the working folder.
    static std::string ContentPath();
    static void SetContentPath(std::string path) { s_contentPath = std::move(path); }

    /// The folder for the user's data (the persistent store). Set by `--data-dir`; otherwise
    /// ORVIK_DATA_DIR; otherwise $XDG_DATA_HOME/orvik, or ~/.local/share/orvik.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path) { s_dataPath = std::move(path); }

    /// The build's version text.
    static std::string Version() { return "1.0.0"; }

private:
    static inline RuntimePlatform s_platform = RuntimePlatform::Desktop;
    static inline std::string s_contentPath;
    static inline std::string s_dataPath;
};

/// The screen's size in pixels and the device orientation; the window sets them, and headless
/// runs and tests set them directly.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static void SetSize(int width, int height)
    {
        s_width = width;
        s_height = height;
    }
    static ScreenOrientation Orientation() { return s_orientation; }
    static void SetOrientation(ScreenOrientation orientation) { s_orientation = orientation; }
    /// The device's physical orientation (Portrait on desktop unless set).
    static DeviceOrientation Device() { return s_device; }
    static void SetDevice(DeviceOrientation orientation) { s_device = orientation; }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
    static inline ScreenOrientation s_orientation = ScreenOrientation::Portrait;
    static inline DeviceOrientation s_device = DeviceOrientation::Portrait;
};

}  // namespace Engine
