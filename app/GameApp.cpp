#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/SocialTypes.h"
#include "app/Frontend.h"
#include "core/ads/AdsTypes.h"
#include "core/boot/CoreBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"
#include "game/debug/CheatPanel.h"
#include "game/flow/GameManager.h"
#include "game/track/TrackBuilder.h"
#include "look/LookTypes.h"

namespace App {
namespace {

/// For launchers that time the start (bench/engine/scene): with ORVIK_FIRST_FRAME_FD set to an open
/// descriptor, the end of the first frame is written to it as CLOCK_MONOTONIC nanoseconds and a line
/// break, and the descriptor is closed. With ORVIK_FIRST_FRAME_STOP=1 as well, the process then stops
/// itself (SIGSTOP) so the launcher can look at its pages as they are at that point before it goes on.
void MarkFirstFrame()
{
    const char* fdText = std::getenv("ORVIK_FIRST_FRAME_FD");
    if (!fdText || !*fdText) return;
    char* end = nullptr;
    const long fd = std::strtol(fdText, &end, 10);
    if (*end != '\0' || fd < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (::write(static_cast<int>(fd), line, static_cast<std::size_t>(length)) != length) return;
    ::close(static_cast<int>(fd));
    if (const char* stop = std::getenv("ORVIK_FIRST_FRAME_STOP"); stop && std::string(stop) == "1") std::raise(SIGSTOP);
}

/// False when the scene's manager chose a level whose template can't be read (it has said why): the
/// scene loaded, but there is nothing to ride, which a run reports as a failed load.
bool LevelPlaced()
{
    const Game::GameManager* manager = Game::GameManager::Instance();
    return !manager || manager->CurrentLevel() < 0 || manager->PlacedLevel() != nullptr;
}

int RunHeadless(Engine::World& world, const Options& options, PlayModes& play)
{
    // A fixed delta keeps headless runs repeatable.
    const int frames = options.frames >= 0 ? options.frames : (play.DecidesEnd() ? -1 : DefaultHeadlessFrames);
    Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) + " objects; running " +
                      (frames >= 0 ? std::to_string(frames) : std::string("the")) + " headless frames");
    int frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        float delta = options.frameDelta;
        if (!play.BeforeFrame(world, delta)) break;
        world.Step(delta);
        play.AfterFrame(world);
        if (frame == 0) MarkFirstFrame();
    }
    Engine::Log::Info("Stopped after " + std::to_string(frame) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                      " s of game time)");
    return 0;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options& options)
{
    CLI::App cli{"Orvik stunt game. Hold the gas to ride, swipe the arrows at the circle to land the stunt."};
    // Usage names the command people type (run.sh says it is the one), not the binary's build path.
    const char* command = std::getenv("ORVIK_COMMAND_NAME");
    cli.name(command && *command ? command : (argc > 0 ? argv[0] : "orvik_game"));
    if (const char* shots = std::getenv("ORVIK_SCREENSHOT_DIR"); shots && *shots) options.screenshotDir = shots;
    cli.footer("Keys: Space or Up holds the gas; arrow keys or W/A/S/D swipe during the stunt; Enter presses the\n"
               "panel's button; R restarts the level; Esc or P pauses; F11 full screen; F12 screenshot; F3 FPS.");
    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window: logic and physics only, fixed frame delta");
    cli.add_flag("--offscreen", options.offscreen,
                 "Render without a window or GPU (software GL), fixed frame delta; for screenshots")
        ->excludes(headless);
    cli.add_option("--frames", options.frames,
                   "Number of frames to run, then exit (default: until the window closes, or the replay or bot is done; else 600 with --headless or --offscreen)")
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
    bool noVsync = !options.vsync;
    cli.add_flag("--no-vsync", noVsync, "Don't wait for the display; frames are capped at 60 per second instead");
    cli.add_flag("--show-fps", options.showFps, "Show the frames-per-second readout from the start (F3 toggles)");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG to this path (default: none)");
    cli.add_option("--screenshot-every", options.screenshotEvery, "Write every K-th frame as a PNG into --screenshot-dir (default 0: none)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot-dir", options.screenshotDir,
                   "Folder of numbered screenshots and of those taken with F12 (default: " + options.screenshotDir + ")");
    cli.add_option("--max-aspect", options.maxAspect,
                   "Widest picture shape, width over height; wider windows get bars at the sides (default 0.5625, the "
                   "game's portrait shape; 0 fills any window, for trying layouts: panels overlap in landscape)")
        ->check(CLI::Range(0.0f, 10.0f));
    AddPlayOptions(cli, options.play);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    options.vsync = !noVsync;
    // Relative paths mean the folder the game was started from; made absolute so that messages show
    // where pictures really go.
    std::error_code ignored;
    if (!options.screenshot.empty()) options.screenshot = std::filesystem::absolute(options.screenshot, ignored).string();
    if (!options.screenshotDir.empty()) options.screenshotDir = std::filesystem::absolute(options.screenshotDir, ignored).string();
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
    // The validator loads and rides the levels itself, headless.
    if (options.play.validate) {
        options.headless = true;
        options.offscreen = false;
    }
    if (!options.play.replay.empty() && !options.play.bot.empty()) {
        std::fprintf(stderr, "--replay and --bot both drive the game: use one\n");
        return 2;
    }
    return -1;
}

namespace {

/// A run's options as adjusted for it, its play modes, its frontend and its world, destroyed in the
/// reverse order (the world before the frontend).
struct Session {
    explicit Session(const Options& options)
        : run(options), play(options.play, options.scene, !options.headless && !options.offscreen)
    {
    }
    Options run;
    PlayModes play;
    std::unique_ptr<Frontend> frontend;
    std::unique_ptr<Engine::World> world;
};

}  // namespace

int Run(const Options& options)
{
    auto console = std::make_shared<Engine::ConsoleLogSink>();
    Engine::Log::AddSink(console);
    std::shared_ptr<Engine::FileLogSink> file;
    if (!options.logFile.empty()) {
        file = std::make_shared<Engine::FileLogSink>(options.logFile);
        if (!file->IsOpen()) Engine::Log::Warning(Engine::ContentText("Can't open the log file {}", options.logFile));
        else Engine::Log::AddSink(file);
    }
    if (!options.contentDir.empty()) Engine::Application::SetContentPath(options.contentDir);
    if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
    Engine::RuntimePlatform platform = Engine::RuntimePlatform::Desktop;
    Engine::Application::ParsePlatform(options.platform, platform);
    Engine::Application::SetPlatform(platform);
    // A run that draws nothing needs the textures' sizes, not their texels (the validator reads them whole).
    if (options.headless && !options.play.validate) {
        Engine::Texture2D::DeferDecoding(true);
        // Nor the models' geometry until something asks for it.
        Engine::GltfModel::DeferGeometry(true);
        // Nor the tracks' render meshes (their colliders are built at once).
        Game::TrackBuilder::DeferMeshes(true);
    }
    // Nor does it hear a sample: sounds are checked and measured only.
    if (options.headless) Engine::AudioClip::MeasureOnly(true);
    Game::RegisterGameTypes();
    Look::RegisterLookTypes();
    Orvik::Core::Ads::RegisterAdsTypes();
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    Orvik::Analytics::Social::RegisterSocialTypes();

    int exitCode = 0;
    // What the run holds until its end (in the browser build, as long as the page: the browser runs the
    // frames after this call returns). The frontend (window or offscreen surface) outlives the world:
    // the renderer frees its GL objects while the context is current.
    auto session = std::make_unique<Session>(options);
    Options& run = session->run;
    PlayModes& play = session->play;
    if (!play.Prepare(run.width, run.height)) exitCode = 1;
    // Headless runs keep the default screen unless a replay brings the size it was recorded on.
    if (options.headless && !options.play.replay.empty()) Engine::Screen::SetSize(run.width, run.height);
    if (exitCode == 0) {
        std::unique_ptr<Frontend>& frontend = session->frontend;
        if (!options.headless) {
            std::string error;
            frontend = OpenFrontend(run, error);
            if (!frontend) {
                Engine::Log::Error(options.offscreen ? Engine::ContentText("Can't render offscreen: {}", error)
                                                     : Engine::ContentText("Can't open the window: {} (try --offscreen or --headless)", error));
                exitCode = 1;
            }
        }
        if (exitCode == 0) {
            session->world = std::make_unique<Engine::World>();
            Engine::World& world = *session->world;
            Engine::World::SetCurrent(&world);
            // The game and the framework meet here: the game's systems, the renderer after them, then the
            // framework's boot before the first scene load (its core installer starts the tester panel).
            Game::AddGameSystems(world);
            if (frontend) frontend->Attach(world, options);
            Modules::Core::CoreBoot::Start(world);
            if (options.play.validate) {
                exitCode = RunValidation(world, options.scene);
            } else if (!world.LoadSceneNow(options.scene) || !LevelPlaced()) {
                exitCode = 1;
            } else {
                Game::CheatPanel::AutoInit();
                play.Started(world);
                exitCode = frontend ? frontend->Run(world, run, play) : RunHeadless(world, run, play);
                if (exitCode == Frontend::KeepsRunning) {
                    session.release();  // lives with the page
                    return 0;
                }
                if (const int playCode = play.Finish(); exitCode == 0) exitCode = playCode;
            }
        }
    }
    session.reset();
    Engine::PlayerPrefs::Shutdown();
    Engine::Log::ClearSinks();
    return exitCode;
}

}  // namespace App
