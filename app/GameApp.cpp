#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "app/Frontend.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/SocialTypes.h"
#include "core/ads/AdsTypes.h"
#include "core/boot/CoreBoot.h"
#include "game/GameTypes.h"
#include "game/debug/CheatPanel.h"
#include "look/LookTypes.h"
#include "platform/debug_panel/Panel.h"

namespace App {
namespace {

int RunHeadless(Engine::World& world, const Options& options)
{
    // A fixed delta keeps headless runs repeatable.
    const int frames = options.frames >= 0 ? options.frames : DefaultHeadlessFrames;
    Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) +
                      " objects; running " + std::to_string(frames) + " headless frames");
    for (int frame = 0; frame < frames; ++frame) world.Step(options.frameDelta);
    Engine::Log::Info("Stopped after " + std::to_string(frames) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                      " s of game time)");
    return 0;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options& options)
{
    CLI::App cli{"Orvik stunt game. Hold the gas to ride, swipe the arrows at the circle to land the stunt."};
    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window: logic and physics only, fixed frame delta");
    cli.add_flag("--offscreen", options.offscreen,
                 "Render without a window or GPU (software GL), fixed frame delta; for screenshots")
        ->excludes(headless);
    cli.add_option("--frames", options.frames, "Number of frames to run, then exit (default: until closed; 600 headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-delta", options.frameDelta, "Seconds per frame in headless and offscreen runs (default 1/60)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--scene", options.scene, "Scene to load first (content/scenes/<name>.json)");
    cli.add_option("--content", options.contentDir, "Content folder (default: $ORVIK_CONTENT_DIR or ./content)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's saved data (default: $ORVIK_DATA_DIR or $XDG_DATA_HOME/orvik)");
    cli.add_option("--log-file", options.logFile, "Also append the log to this file");
    cli.add_option("--platform", options.platform, "Platform to behave as: android, ios, desktop or editor")
        ->check(CLI::IsMember({"android", "ios", "desktop", "editor"}));
    cli.add_option("--width", options.width, "Width of the window or offscreen picture in pixels (default 540)")
        ->check(CLI::Range(16, 8192));
    cli.add_option("--height", options.height, "Height of the window or offscreen picture in pixels (default 960)")
        ->check(CLI::Range(16, 8192));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("!--no-vsync", options.vsync, "Don't wait for the display; frames are capped at 60 per second instead");
    cli.add_flag("--show-fps", options.showFps, "Show the frames-per-second readout from the start (F3 toggles)");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG to this path");
    cli.add_option("--screenshot-every", options.screenshotEvery, "Write every K-th frame as a PNG into --screenshot-dir")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot-dir", options.screenshotDir,
                   "Folder of numbered screenshots and of those taken with F12 (default ./screenshots)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!HasRendering()) {
        if (options.offscreen) {
            std::fprintf(stderr, "This executable renders nothing: use orvik_game for --offscreen\n");
            return 2;
        }
        options.headless = true;
    }
    if (options.headless && (!options.screenshot.empty() || options.screenshotEvery > 0)) {
        std::fprintf(stderr, "Screenshots need a picture: use --offscreen instead of --headless\n");
        return 2;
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
    Game::RegisterGameTypes();
    Look::RegisterLookTypes();
    Orvik::Core::Ads::RegisterAdsTypes();
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    Orvik::Analytics::Social::RegisterSocialTypes();

    int exitCode = 0;
    {
        // The frontend (window or offscreen surface) outlives the world: the renderer frees its GL
        // objects while the context is current.
        std::unique_ptr<Frontend> frontend;
        if (!options.headless) {
            std::string error;
            frontend = OpenFrontend(options, error);
            if (!frontend) {
                Engine::Log::Error("Can't " + std::string(options.offscreen ? "render offscreen" : "open the window") + ": " +
                                   error + (options.offscreen ? "" : " (try --offscreen or --headless)"));
                exitCode = 1;
            }
        }
        if (exitCode == 0) {
            Engine::World world;
            Engine::World::SetCurrent(&world);
            // The game and the framework meet here: the game's systems, the renderer after them, the
            // tester panel over the renderer, then the framework's boot before the first scene load.
            Game::AddGameSystems(world);
            if (frontend) frontend->Attach(world);
            Orvik::DebugPanel::Panel::Init();
            Modules::Core::CoreBoot::Start(world);
            if (!world.LoadSceneNow(options.scene)) {
                exitCode = 1;
            } else {
                Game::CheatPanel::AutoInit();
                exitCode = frontend ? frontend->Run(world, options) : RunHeadless(world, options);
            }
        }
    }
    Engine::PlayerPrefs::Shutdown();
    Engine::Log::ClearSinks();
    return exitCode;
}

}  // namespace App
