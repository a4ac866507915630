#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/FpsCounter.h"
#include "app/FramePacer.h"
#include "app/WindowEvents.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#ifdef ORVIK_DEVICE_SOUND
#include "engine/audio/sdl/SdlAudioBackend.h"
#endif
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/SocialTypes.h"
#include "core/ads/AdsTypes.h"
#include "core/boot/CoreBoot.h"
#include "game/GameTypes.h"
#include "game/debug/CheatPanel.h"
#include "game/ui/PauseMenu.h"
#include "look/LookTypes.h"

namespace App {
namespace {

/// Ten seconds of game at 60 frames per second.
constexpr int DefaultHeadlessFrames = 600;

std::string FpsText(double fps)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f FPS", fps);
    return text;
}

std::string NumberedShot(const std::string& folder, long long frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%05lld.png", frame);
    return folder + "/" + name;
}

std::string TimestampedShot(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof(name), "orvik-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return folder + "/" + name;
}

void WriteShot(const Engine::Renderer& renderer, const std::string& path)
{
    std::string error;
    if (renderer.CaptureFrame().WritePng(path, error)) Engine::Log::Info("Screenshot written to " + path);
    else Engine::Log::Error("Screenshot not written: " + error);
}

/// Set by the pause menu's Quit; the window loop ends at the next frame.
bool s_quitFromMenu = false;
void OnQuitFromMenu() { s_quitFromMenu = true; }

/// Says at the start of an offscreen run where its pictures go, or that none will be written.
void AnnounceOffscreenPictures(const Options& options, int frames)
{
    if (!options.screenshot.empty())
        Engine::Log::Info("The last frame (" + std::to_string(frames) + ") will be written to " + options.screenshot);
    if (options.screenshotEvery > 0)
        Engine::Log::Info("A picture every " + std::to_string(options.screenshotEvery) + " frames will be written into " +
                          options.screenshotDir);
    if (options.screenshot.empty() && options.screenshotEvery <= 0)
        Engine::Log::Info("No picture will be written: add --screenshot PATH (the last frame) or --screenshot-every K");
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
    }
    Engine::Log::Info("Stopped after " + std::to_string(frame) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                      " s of game time)");
    return 0;
}

/// The window (or offscreen) loop: input, a frame, screenshots, the swap and the pacing, until the
/// window closes, the pause menu's Quit is pressed or the frame count is reached. A window that loses
/// focus pauses the game with the pause menu showing (when a person plays) and then draws only a few
/// frames a second; in a scene without a pause menu it stops the frames until the focus comes back.
int RunRendered(Engine::World& world, Engine::Window& window, Engine::Renderer& renderer, const Options& options,
                PlayModes& play)
{
    const bool offscreen = window.IsOffscreen();
    const int frames = options.frames >= 0 ? options.frames : (offscreen && !play.DecidesEnd() ? DefaultHeadlessFrames : -1);
    WindowEvents events;
    events.SetFeedsInput(play.TakesLiveInput());
    FramePacer pacer;
    FpsCounter fps;
    bool showFps = options.showFps;
    auto last = FramePacer::Clock::now();
    Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) + " objects; " +
                      (offscreen ? "rendering " + std::to_string(frames) + " offscreen frames" : "window open"));

    if (offscreen) AnnounceOffscreenPictures(options, frames);
    s_quitFromMenu = false;
    Game::PauseMenu::OnQuitRequested.Subscribe(&OnQuitFromMenu);

    long long frame = 0;
    bool focused = true;
    bool stopped = false;
    Engine::FrameImage lastFrame;
    while (frames < 0 || frame < frames) {
        window.PollEvents(events);
        if (events.QuitRequested() || s_quitFromMenu) break;
        if (events.TakeReplaySaveRequest()) play.SaveReplay();
        if (events.TakeFullscreenToggle()) window.SetFullscreen(!window.IsFullscreen());
        if (events.TakeFpsToggle()) showFps = !showFps;
        if (!offscreen && events.Focused() != focused) {
            focused = events.Focused();
            play.FocusChanged(focused);
            // A replay or a bot ride is not paused: it would no longer ride as recorded.
            if (play.TakesLiveInput()) Game::PauseMenu::FocusChanged(focused);
        }
        if (!offscreen && !focused) {
            if (!Game::PauseMenu::Instance()) {
                if (!stopped) Engine::Log::Info("Paused: the window lost focus");
                stopped = true;
                window.WaitForEvent(100);
                continue;
            }
            window.WaitForEvent(100);
        }
        if (stopped) {
            Engine::Log::Info("Resumed");
            stopped = false;
            pacer.Restart();
            last = FramePacer::Clock::now();
        }

        const auto now = FramePacer::Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        if (fps.Frame(seconds) && !offscreen) window.SetTitle("Orvik - " + FpsText(fps.Fps()));
        renderer.Overlay().Clear();
        if (showFps) {
            const glm::ivec2 size{window.Viewport().z, window.Viewport().w};
            Engine::ScreenDrawList::Text readout;
            readout.text = FpsText(fps.Fps());
            readout.pixelSize = std::max(12, size.y / 48);
            readout.color = Engine::Color(1, 1, 0.4f, 1);
            readout.min = {8, 0};
            readout.max = {static_cast<float>(size.x), static_cast<float>(size.y) - 6};
            renderer.Overlay().AddText(readout);
        }

        float delta = offscreen ? options.frameDelta : static_cast<float>(seconds);
        if (!play.BeforeFrame(world, delta)) break;
        world.Step(delta);
        play.AfterFrame(world);
        ++frame;

        if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0)
            WriteShot(renderer, NumberedShot(options.screenshotDir, frame));
        if (events.TakeScreenshotRequest()) WriteShot(renderer, TimestampedShot(options.screenshotDir));
        if (!options.screenshot.empty() && frames >= 0 && frame == frames) WriteShot(renderer, options.screenshot);
        // When the run may end by closing (a window, or no frame count) the last frame is known only
        // after its swap: keep a copy of each frame while it is still in the back buffer.
        if (!options.screenshot.empty() && (frames < 0 || !offscreen)) lastFrame = renderer.CaptureFrame();

        window.SwapBuffers();
        if (!offscreen && !window.VsyncActive()) pacer.Wait();
    }
    Game::PauseMenu::OnQuitRequested.Unsubscribe(&OnQuitFromMenu);
    if (!options.screenshot.empty() && (frames < 0 || frame < frames)) {
        std::string error;
        if (lastFrame.WritePng(options.screenshot, error)) Engine::Log::Info("Screenshot written to " + options.screenshot);
        else Engine::Log::Error("Screenshot not written: " + error);
    }
    Engine::Log::Info("Stopped after " + std::to_string(frame) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                      " s of game time)");
    return 0;
}

/// Sound for window and offscreen runs (headless runs keep the audio system without a device). An
/// offscreen run plays into SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
void OpenSound(Engine::World& world, const Options& options)
{
#ifdef ORVIK_DEVICE_SOUND
    if (options.offscreen) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::AudioSystem& audio = world.System<Engine::AudioSystem>();
    audio.SetBackend(std::make_unique<Engine::SdlAudioBackend>());
    Engine::Log::Info("Sound: " + audio.Backend().Description());
#endif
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
    Options run = options;
    PlayModes play(options.play, options.scene, !options.headless && !options.offscreen);
    if (!play.Prepare(run.width, run.height)) exitCode = 1;
    // Headless runs keep the default screen unless a replay brings the size it was recorded on.
    if (options.headless && !options.play.replay.empty()) Engine::Screen::SetSize(run.width, run.height);
    if (exitCode == 0) {
        // The window outlives the world: the renderer frees its GL objects while the context is current.
        Engine::Window window;
        if (!options.headless) {
            Engine::WindowSettings settings;
            settings.width = run.width;
            settings.height = run.height;
            settings.offscreen = options.offscreen;
            settings.fullscreen = options.fullscreen;
            settings.vsync = options.vsync;
            settings.maxAspect = options.maxAspect;
            std::string error;
            if (!window.Open(settings, error)) {
                Engine::Log::Error("Can't " + std::string(options.offscreen ? "render offscreen" : "open the window") + ": " +
                                   error + (options.offscreen ? "" : " (try --offscreen or --headless)"));
                exitCode = 1;
            } else {
                Engine::Log::Info(std::string(options.offscreen ? "Offscreen " : "Window ") + std::to_string(window.DrawableSize().x) +
                                  " x " + std::to_string(window.DrawableSize().y) + " on " + window.DriverDescription());
            }
        }
        if (exitCode == 0) {
            Engine::World world;
            Engine::World::SetCurrent(&world);
            // The game and the framework meet here: the game's systems, the renderer after them, then the
            // framework's boot before the first scene load (its core installer starts the tester panel).
            Game::AddGameSystems(world);
            Engine::Renderer* renderer = nullptr;
            if (window.IsOpen()) renderer = &world.AddSystem(std::make_unique<Engine::Renderer>(window));
            if (window.IsOpen()) OpenSound(world, options);
            Modules::Core::CoreBoot::Start(world);
            if (options.play.validate) {
                exitCode = RunValidation(world, options.scene);
            } else if (!world.LoadSceneNow(options.scene)) {
                exitCode = 1;
            } else {
                Game::CheatPanel::AutoInit();
                play.Started(world);
                exitCode = renderer ? RunRendered(world, window, *renderer, run, play) : RunHeadless(world, run, play);
                if (const int playCode = play.Finish(); exitCode == 0) exitCode = playCode;
            }
        }
    }
    Engine::PlayerPrefs::Shutdown();
    Engine::Log::ClearSinks();
    return exitCode;
}

}  // namespace App
