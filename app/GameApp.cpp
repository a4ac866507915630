#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace App {
namespace {

/// Ten seconds of game at 60 frames per second.
constexpr int DefaultHeadlessFrames = 600;

}  // namespace

int ParseOptions(int argc, char** argv, Options& options)
{
    CLI::App cli{"Orvik stunt game. Hold the gas to ride, swipe the arrows at the circle to land the stunt."};
    cli.add_flag("--headless", options.headless, "Run without a window: logic and physics only, fixed frame delta");
    cli.add_option("--frames", options.frames, "Number of frames to run, then exit (default: until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-delta", options.frameDelta, "Seconds per frame in headless runs (default 1/60)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--scene", options.scene, "Scene to load first (content/scenes/<name>.json)");
    cli.add_option("--content", options.contentDir, "Content folder (default: $ORVIK_CONTENT_DIR or ./content)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's saved data (default: $ORVIK_DATA_DIR or $XDG_DATA_HOME/orvik)");
    cli.add_option("--log-file", options.logFile, "Also append the log to this file");
    cli.add_option("--platform", options.platform, "Platform to behave as: android, ios, desktop or editor")
        ->check(CLI::IsMember({"android", "ios", "desktop", "editor"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return -1;
}

int Run(const Options& options)
{
    auto console = std::make_shared<Engine::ConsoleLogSink>();
    Engine::Log::AddSink(console);
    std::shared_ptr<Engine::FileLogSink> file;
    if (!options.logFile.empty()) {
        file = std::make_shared<Engine::FileLogSink>(options.logFile);
        if (!file->IsOpen()) Engine::Log::Warning("Can't open the log file " + options.logFile);
        else Engine::Log::AddSink(file);
    }
    if (!options.contentDir.empty()) Engine::Application::SetContentPath(options.contentDir);
    if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
    Engine::RuntimePlatform platform = Engine::RuntimePlatform::Desktop;
    Engine::Application::ParsePlatform(options.platform, platform);
    Engine::Application::SetPlatform(platform);

    int exitCode = 0;
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        if (!world.LoadSceneNow(options.scene)) {
            exitCode = 1;
        } else {
            // Until the window lands every run is headless: a fixed delta keeps runs repeatable.
            const int frames = options.frames >= 0 ? options.frames : DefaultHeadlessFrames;
            Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) +
                              " objects; running " + std::to_string(frames) + " headless frames");
            for (int frame = 0; frame < frames; ++frame) world.Step(options.frameDelta);
            Engine::Log::Info("Stopped after " + std::to_string(frames) + " frames (" +
                              std::to_string(Engine::Time::ElapsedTime()) + " s of game time)");
        }
    }
    Engine::PlayerPrefs::Shutdown();
    Engine::Log::ClearSinks();
    return exitCode;
}

}  // namespace App
