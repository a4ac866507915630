#pragma once

#include <string>

namespace App {

/// What the command line asked for.
struct Options {
    bool headless = false;
    int frames = -1;  ///< frames to run; -1 runs until the window closes (or forever headless)
    float frameDelta = 1.0f / 60.0f;
    std::string scene = "Main";
    std::string contentDir;
    std::string dataDir;
    std::string logFile;
    std::string platform = "desktop";
};

/// Parses the command line; returns the process exit code to use now (0 for --help), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options);

/// Runs the game with the given options; returns the process exit code.
int Run(const Options& options);

}  // namespace App
