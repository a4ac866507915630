#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/FpsCounter.h"
#include "app/FramePacer.h"
#include "app/Frontend.h"
#if defined(__EMSCRIPTEN__)
#include "app/WebLoop.h"
#endif
#include "app/WindowEvents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/ContentReport.h"
#ifdef ORVIK_DEVICE_SOUND
#include "engine/audio/sdl/SdlAudioBackend.h"
#endif
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ui/PauseMenu.h"

namespace App {
namespace {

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
    else Engine::Log::Error(Engine::ContentText("Screenshot not written: {}", error));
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

/// The window (or offscreen) loop: input, a frame, screenshots, the swap and the pacing, until the
/// window closes, the pause menu's Quit is pressed or the frame count is reached. A window that loses
/// focus pauses the game with the pause menu showing (when a person plays) and then draws only a few
/// frames a second; in a scene without a pause menu it stops the frames until the focus comes back.
/// One Step() is one frame, so the loop runs as a plain loop here and on the browser's frame callback
/// in the browser build.
class RenderedLoop {
public:
    RenderedLoop(Engine::World& world, Engine::Window& window, Engine::Renderer& renderer, const Options& options,
                 PlayModes& play)
        : m_world(world), m_window(window), m_renderer(renderer), m_options(options), m_play(play),
          m_offscreen(window.IsOffscreen()),
          m_frames(options.frames >= 0 ? options.frames : (m_offscreen && !play.DecidesEnd() ? DefaultHeadlessFrames : -1)),
          m_showFps(options.showFps)
    {
        m_events.SetFeedsInput(play.TakesLiveInput());
        Engine::Log::Info("Scene " + options.scene + " loaded with " + std::to_string(world.Objects().size()) + " objects; " +
                          (m_offscreen ? "rendering " + std::to_string(m_frames) + " offscreen frames" : "window open"));
        if (m_offscreen) AnnounceOffscreenPictures(options, m_frames);
        s_quitFromMenu = false;
        Game::PauseMenu::OnQuitRequested.Subscribe(&OnQuitFromMenu);
    }

    /// Runs one frame (or, unfocused without a pause menu, waits a little); false once the loop has
    /// ended, and then Finish() is due.
    bool Step()
    {
        if (m_frames >= 0 && m_frame >= m_frames) return false;
        m_window.PollEvents(m_events);
        if (m_events.QuitRequested() || s_quitFromMenu) return false;
        if (m_events.TakeReplaySaveRequest()) m_play.SaveReplay();
        if (m_events.TakeFullscreenToggle()) m_window.SetFullscreen(!m_window.IsFullscreen());
        if (m_events.TakeFpsToggle()) m_showFps = !m_showFps;
        if (!m_offscreen && m_events.Focused() != m_focused) {
            m_focused = m_events.Focused();
            m_play.FocusChanged(m_focused);
            // A replay or a bot ride is not paused: it would no longer ride as recorded.
            if (m_play.TakesLiveInput()) Game::PauseMenu::FocusChanged(m_focused);
        }
        if (!m_offscreen && !m_focused) {
            if (!Game::PauseMenu::Instance()) {
                if (!m_stopped) Engine::Log::Info("Paused: the window lost focus");
                m_stopped = true;
                m_window.WaitForEvent(100);
                return true;
            }
            m_window.WaitForEvent(100);
        }
        if (m_stopped) {
            Engine::Log::Info("Resumed");
            m_stopped = false;
            m_pacer.Restart();
            m_last = FramePacer::Clock::now();
        }

        const auto now = FramePacer::Clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        if (m_fps.Frame(seconds) && !m_offscreen) m_window.SetTitle("Orvik - " + FpsText(m_fps.Fps()));
        m_renderer.Overlay().Clear();
        if (m_showFps) {
            const glm::ivec2 size{m_window.Viewport().z, m_window.Viewport().w};
            Engine::ScreenDrawList::Text readout;
            readout.text = FpsText(m_fps.Fps());
            readout.pixelSize = std::max(12, size.y / 48);
            readout.color = Engine::Color(1, 1, 0.4f, 1);
            readout.min = {8, 0};
            readout.max = {static_cast<float>(size.x), static_cast<float>(size.y) - 6};
            m_renderer.Overlay().AddText(readout);
        }

        float delta = m_offscreen ? m_options.frameDelta : static_cast<float>(seconds);
        if (!m_play.BeforeFrame(m_world, delta)) return false;
        m_world.Step(delta);
        m_play.AfterFrame(m_world);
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
        Game::PauseMenu::OnQuitRequested.Unsubscribe(&OnQuitFromMenu);
        if (!m_options.screenshot.empty() && (m_frames < 0 || m_frame < m_frames)) {
            std::string error;
            if (m_lastFrame.WritePng(m_options.screenshot, error)) Engine::Log::Info("Screenshot written to " + m_options.screenshot);
            else Engine::Log::Error(Engine::ContentText("Screenshot not written: {}", error));
        }
        Engine::Log::Info("Stopped after " + std::to_string(m_frame) + " frames (" + std::to_string(Engine::Time::ElapsedTime()) +
                          " s of game time)");
    }

private:
    Engine::World& m_world;
    Engine::Window& m_window;
    Engine::Renderer& m_renderer;
    const Options& m_options;
    PlayModes& m_play;
    const bool m_offscreen;
    const int m_frames;
    WindowEvents m_events;
    FramePacer m_pacer;
    FpsCounter m_fps;
    bool m_showFps;
    FramePacer::Clock::time_point m_last = FramePacer::Clock::now();
    long long m_frame = 0;
    bool m_focused = true;
    bool m_stopped = false;
    Engine::FrameImage m_lastFrame;
};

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

/// The window or offscreen surface, the renderer drawing into it and the sound device.
class RenderedFrontend final : public Frontend {
public:
    bool Open(const Options& options, std::string& error)
    {
        Engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.offscreen = options.offscreen;
        settings.fullscreen = options.fullscreen;
        settings.vsync = options.vsync;
        settings.maxAspect = options.maxAspect;
        if (!m_window.Open(settings, error)) return false;
        Engine::Log::Info(std::string(options.offscreen ? "Offscreen " : "Window ") + std::to_string(m_window.DrawableSize().x) +
                          " x " + std::to_string(m_window.DrawableSize().y) + " on " + m_window.DriverDescription());
        return true;
    }
    void Attach(Engine::World& world, const Options& options) override
    {
        m_renderer = &world.AddSystem(std::make_unique<Engine::Renderer>(m_window));
        OpenSound(world, options);
    }
    int Run(Engine::World& world, const Options& options, PlayModes& play) override
    {
        m_loop = std::make_unique<RenderedLoop>(world, m_window, *m_renderer, options, play);
#if defined(__EMSCRIPTEN__)
        // The browser calls the frames; this object, the world and the options live on with the page.
        WebLoop::Start([this] {
            if (m_loop->Step()) return true;
            m_loop->Finish();
            return false;
        });
        return KeepsRunning;
#else
        while (m_loop->Step()) {
        }
        m_loop->Finish();
        m_loop.reset();
        return 0;
#endif
    }

private:
    // The window outlives the world (this object is made before it): the renderer frees its GL objects
    // while the context is current.
    Engine::Window m_window;
    Engine::Renderer* m_renderer = nullptr;
    std::unique_ptr<RenderedLoop> m_loop;
};

}  // namespace

std::unique_ptr<Frontend> OpenFrontend(const Options& options, std::string& error)
{
    auto frontend = std::make_unique<RenderedFrontend>();
    if (!frontend->Open(options, error)) return nullptr;
    return frontend;
}

bool HasRendering() { return true; }

}  // namespace App
