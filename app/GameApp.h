#pragma once

#include <string>

#include "app/PlayModes.h"

namespace App {

/// Frames a headless or offscreen run goes on for without --frames: ten seconds at 60 frames per second.
constexpr int DefaultHeadlessFrames = 600;

/// What the command line asked for.
struct Options {
    bool headless = false;
    /// Renders into an offscreen surface (no window, no GPU needed) with the fixed frame delta.
    bool offscreen = false;
    int frames = -1;  ///< frames to run; -1 runs until the window closes (600 headless or offscreen)
    float frameDelta = 1.0f / 60.0f;
    std::string scene = "Main";
    std::string contentDir;
    std::string dataDir;
    std::string logFile;
    std::string platform = "desktop";
    /// Size of the window or offscreen surface in pixels.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    /// Widest shape of the picture (width over height): a wider window shows the portrait game centred
    /// between black bars. 0 fills any shape.
    float maxAspect = 1080.0f / 1920.0f;
    /// Shows the FPS readout on screen from the start (F3 toggles it).
    bool showFps = false;
    /// Writes the last frame as PNG to this path.
    std::string screenshot;
    /// Writes every K-th frame (0: none) into screenshotDir.
    int screenshotEvery = 0;
    /// Folder of the numbered screenshots and of those taken with F12 ($ORVIK_SCREENSHOT_DIR, else
    /// "screenshots" in the folder the game was started from).
    std::string screenshotDir = "screenshots";
    /// Replays, the bot, the level validator, a chosen level, ghosts.
    PlayOptions play;
};

/// Parses the command line; returns the process exit code to use now (0 for --help), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options);

/// Runs the game with the given options; returns the process exit code.
int Run(const Options& options);

}  // namespace App
