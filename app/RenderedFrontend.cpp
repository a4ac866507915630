#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/FpsCounter.h"
#include "app/FramePacer.h"
#include "app/Frontend.h"
#include "app/WindowEvents.h"
#include "engine/audio/AudioSystem.h"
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
        return RunRendered(world, m_window, *m_renderer, options, play);
    }

private:
    // The window outlives the world (this object is made before it): the renderer frees its GL objects
    // while the context is current.
    Engine::Window m_window;
    Engine::Renderer* m_renderer = nullptr;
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
