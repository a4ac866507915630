#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/FpsCounter.h"
#include "app/FramePacer.h"
#include "app/WebLoop.h"
#include "app/WindowEvents.h"
#include "engine/app/Application.h"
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
#include "look/LookTypes.h"
#include "platform/debug_panel/Panel.h"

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

/// The window (or offscreen) loop: input, a frame, screenshots, the swap and the pacing, until the
/// window closes or the frame count is reached. A window that loses focus pauses the game. One call of
/// Step() is one frame, so the loop runs as a plain loop here and on the browser's frame callback there.
class RenderedLoop {
public:
    RenderedLoop(Engine::World& world, Engine::Window& window, Engine::Renderer& renderer, const Options& options)
        : m_world(world), m_window(window), m_renderer(renderer), m_options(options), m_offscreen(window.IsOffscreen()),
          m_frames(options.frames >= 0 ? options.frames : (m_offscreen ? DefaultHeadlessFrames : -1)), m_showFps(options.showFps)
    {
        Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) + " objects; " +
                          (m_offscreen ? "rendering " + std::to_string(m_frames) + " offscreen frames" : "window open"));
    }

    /// Runs one frame; false once the loop has ended (then call Finish()).
    bool Step()
    {
        if (m_frames >= 0 && m_frame >= m_frames) return false;
        m_window.PollEvents(m_events);
        if (m_events.QuitRequested()) return false;
        if (m_events.TakeFullscreenToggle()) m_window.SetFullscreen(!m_window.IsFullscreen());
        if (m_events.TakeFpsToggle()) m_showFps = !m_showFps;
        if (!m_offscreen && !m_events.Focused()) {
            if (!m_paused) Engine::Log::Info("Paused: the window lost focus");
            m_paused = true;
            m_window.WaitForEvent(100);
            return true;
        }
        if (m_paused) {
            Engine::Log::Info("Resumed");
            m_paused = false;
            m_pacer.Restart();
            m_last = FramePacer::Clock::now();
        }

        const auto now = FramePacer::Clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        if (m_fps.Frame(seconds) && !m_offscreen) m_window.SetTitle("Orvik - " + FpsText(m_fps.Fps()));
        m_renderer.Overlay().Clear();
        if (m_showFps) {
            const glm::ivec2 size = m_window.DrawableSize();
            Engine::ScreenDrawList::Text readout;
            readout.text = FpsText(m_fps.Fps());
            readout.pixelSize = std::max(12, size.y / 48);
            readout.color = Engine::Color(1, 1, 0.4f, 1);
            readout.min = {8, 0};
            readout.max = {static_cast<float>(size.x), static_cast<float>(size.y) - 6};
            m_renderer.Overlay().AddText(readout);
        }

        m_world.Step(m_offscreen ? m_options.frameDelta : static_cast<float>(seconds));
        ++m_frame;

        if (m_options.screenshotEvery > 0 && m_frame % m_options.screenshotEvery == 0)
            WriteShot(m_renderer, NumberedShot(m_options.screenshotDir, m_frame));
        if (m_events.TakeScreenshotRequest()) WriteShot(m_renderer, TimestampedShot(m_options.screenshotDir));
        if (!m_options.screenshot.empty() && m_frames >= 0 && m_frame == m_frames) WriteShot(m_renderer, m_options.screenshot);
        // When the run may end by closing (a window, or no frame count) the last frame is known only
        // after its swap: keep a copy of each frame while it is still in the back buffer.
        if (!m_options.screenshot.empty() && (m_frames < 0 || !m_offscreen)) m_lastFrame = m_renderer.CaptureFrame();

        m_window.SwapBuffers();
        if (!m_offscreen && !m_window.VsyncActive()) m_pacer.Wait();
        return true;
    }

    /// Writes the screenshot of a run that ended by closing and logs the end.
    void Finish()
    {
        if (!m_options.screenshot.empty() && (m_frames < 0 || m_frame < m_frames)) {
            std::string error;
            if (m_lastFrame.WritePng(m_options.screenshot, error)) Engine::Log::Info("Screenshot written to " + m_options.screenshot);
            else Engine::Log::Error("Screenshot not written: " + error);
        }
        Engine::Log::Info("Stopped after " + std::to_string(m_frame) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                          " s of game time)");
    }

private:
    Engine::World& m_world;
    Engine::Window& m_window;
    Engine::Renderer& m_renderer;
    const Options& m_options;
    const bool m_offscreen;
    const int m_frames;
    WindowEvents m_events;
    FramePacer m_pacer;
    FpsCounter m_fps;
    bool m_showFps;
    FramePacer::Clock::time_point m_last = FramePacer::Clock::now();
    long long m_frame = 0;
    bool m_paused = false;
    Engine::FrameImage m_lastFrame;
};

/// What a run holds from the window's opening to the end: the window outlives the world, so the
/// renderer frees its GL objects while the context is current.
struct Session {
    explicit Session(const Options& options) : options(options) {}

    /// Opens the window (unless headless), boots the framework and loads the first scene; returns the
    /// exit code when that fails, -1 when the run can go on.
    int Start()
    {
        if (!options.headless) {
            Engine::WindowSettings settings;
            settings.width = options.width;
            settings.height = options.height;
            settings.offscreen = options.offscreen;
            settings.fullscreen = options.fullscreen;
            settings.vsync = options.vsync;
            std::string error;
            if (!window.Open(settings, error)) {
                Engine::Log::Error("Can't " + std::string(options.offscreen ? "render offscreen" : "open the window") + ": " +
                                   error + (options.offscreen ? "" : " (try --offscreen or --headless)"));
                return 1;
            }
            Engine::Log::Info(std::string(options.offscreen ? "Offscreen " : "Window ") + std::to_string(window.DrawableSize().x) +
                              " x " + std::to_string(window.DrawableSize().y) + " on " + window.DriverDescription());
        }
        world = std::make_unique<Engine::World>();
        Engine::World::SetCurrent(world.get());
        // The game and the framework meet here: the game's systems, the renderer after them, the
        // tester panel over the renderer, then the framework's boot before the first scene load.
        Game::AddGameSystems(*world);
        if (window.IsOpen()) renderer = &world->AddSystem(std::make_unique<Engine::Renderer>(window));
        Orvik::DebugPanel::Panel::Init();
        Modules::Core::CoreBoot::Start(*world);
        if (!world->LoadSceneNow(options.scene)) return 1;
        Game::CheatPanel::AutoInit();
        if (renderer) loop = std::make_unique<RenderedLoop>(*world, window, *renderer, options);
        return -1;
    }

    const Options options;
    Engine::Window window;
    std::unique_ptr<Engine::World> world;
    Engine::Renderer* renderer = nullptr;
    std::unique_ptr<RenderedLoop> loop;
};

void EndRun()
{
    Engine::PlayerPrefs::Shutdown();
    Engine::Log::ClearSinks();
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
        auto session = std::make_unique<Session>(options);
        exitCode = session->Start();
        if (exitCode < 0 && session->loop) {
#if defined(__EMSCRIPTEN__)
            // The browser calls the loop once per display frame; the session lives as long as the page.
            WebLoop::Start([session = session.release()] {
                if (session->loop->Step()) return true;
                session->loop->Finish();
                return false;
            });
            return 0;
#else
            while (session->loop->Step()) {
            }
            session->loop->Finish();
            exitCode = 0;
#endif
        } else if (exitCode < 0) {
            exitCode = RunHeadless(*session->world, options);
        }
    }
    EndRun();
    return exitCode;
}

}  // namespace App
