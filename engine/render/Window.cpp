/*
 * Brings up SDL video, a window or offscreen surface and its GL context, then serves the frame
 * loop by delivering events and swapping buffers. Open() acquires these in order, and Close()
 * releases them in reverse, also after an Open() that failed halfway. Positions from SDL are
 * turned into drawable pixels, flipped to y upward and shifted to the viewport before a listener
 * sees them. A fence carried from one swap to the next limits how far the driver may lag. Finger
 * slots are kept in one list for the whole process, which Open() empties.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include "engine/base/ResidentPages.h"
#include "engine/input/Input.h"
#include "engine/input/SdlKeys.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/IWindowListener.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

/// Touch ids from SDL are large numbers; reports use small indices, reused once a finger lifts.
std::vector<SDL_FingerID>& Fingers()
{
    static std::vector<SDL_FingerID> fingers;
    return fingers;
}

// Looks for the id first and reuses a free slot (-1) only when it is new. With slots [7, 9],
// lifting 7 leaves [-1, 9]; a new finger 12 then takes index 0 while 9 keeps index 1.
int FingerIndex(SDL_FingerID id, bool create)
{
    auto& fingers = Fingers();
    for (std::size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == id) return static_cast<int>(i);
    // Lets motion and lift events of a finger with no recorded press be ignored by the caller.
    if (!create) return -1;
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        if (fingers[i] == -1) {
            fingers[i] = id;
            return static_cast<int>(i);
        }
    }
    fingers.push_back(id);
    return static_cast<int>(fingers.size()) - 1;
}

/// Longest wait for the previous frame at a swap; a frame slower than this is let through.
constexpr GLuint64 FrameWaitLimitNs = 1'000'000'000;

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings, std::string& error)
{
    // Releases what an earlier Open() acquired, so reopening leaks nothing.
    Close();
    m_settings = settings;
    // The offscreen driver renders through EGL pbuffers on Mesa; no display server is needed.
    if (settings.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Keeps SDL from making mouse events out of touches and, with the next hint, touches out of
    // the mouse; otherwise one press would arrive as two pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Has to be taken before SDL starts video: the libraries loaded from here on are found by
    // comparing with this list.
    const std::vector<std::string> objectsBefore = ResidentPages::LoadedObjects();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = ContentText("can't start SDL video: {}", SDL_GetError());
        return false;
    }
    // Tells Close() that there is a subsystem to quit. Set only after success, which is why the
    // failure above returns without calling Close().
    m_videoStarted = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, std::max(settings.stencilBits, 0));
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high DPI allowed, the drawable area may have more pixels than the window has units;
    // PollEvents() scales mouse positions for that reason.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!settings.offscreen) {
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!m_window) {
        error = ContentText("can't open the window: {}", SDL_GetError());
        Close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = ContentText("can't make an OpenGL ES 3.0 context: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // The interval is requested only for a window that wants vsync, and the flag becomes true only
    // if SDL accepts it (returns 0). Otherwise the next line turns waiting off.
    m_vsyncActive = !settings.offscreen && settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!m_vsyncActive) SDL_GL_SetSwapInterval(0);
    m_fullscreen = !settings.offscreen && settings.fullscreen;
    // Needs the context made current above. The strings may be null, hence the "?" fallbacks.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_driver = std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
    // Touches from an earlier window would otherwise keep their slots and push new fingers to
    // higher indices.
    Fingers().clear();
    SyncScreen();
    // Starting the driver ran a great deal of its code once (a software driver starts LLVM): those
    // pages leave the resident set now, before the game's content and shaders add theirs.
    m_driverLibraries.clear();
    // Keeps the libraries that were absent from the first list, which are those loaded by starting
    // video, the window and the context.
    for (std::string& library : ResidentPages::LoadedObjects())
        if (std::find(objectsBefore.begin(), objectsBefore.end(), library) == objectsBefore.end())
            m_driverLibraries.push_back(std::move(library));
    DropDriverCodePages();
    return true;
}

void Window::DropDriverCodePages() const { ResidentPages::DropCodePagesInBackground(m_driverLibraries); }

// The order matters: the fence belongs to the context, the context to the window and the window to
// the video subsystem. Resetting each member makes a second call do nothing and lets Open() call
// this at whichever step it failed.
void Window::Close()
{
    if (m_frameFence) glDeleteSync(static_cast<GLsync>(m_frameFence));
    m_frameFence = nullptr;
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoStarted = false;
}

glm::ivec2 Window::DrawableSize() const
{
    if (!m_window) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // Falls back to the window's own size when SDL reports no usable drawable size.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

// Bars appear only when the area is wider than the limit. For 1920 x 1080 and maxAspect 0.5625 the
// width is lround(607.5) = 608 and x is (1920 - 608) / 2 = 656, giving {656, 0, 608, 1080}.
glm::ivec4 Window::FitViewport(glm::ivec2 drawable, float maxAspect)
{
    // Written as a negated comparison so that NaN also means no limit. Multiplying by the height
    // avoids a division.
    if (!(maxAspect > 0.0f) || drawable.y <= 0 || static_cast<float>(drawable.x) <= maxAspect * static_cast<float>(drawable.y))
        return {0, 0, drawable.x, drawable.y};
    // At least one pixel, so a very small aspect can't give an empty viewport.
    const int width = std::max(1, static_cast<int>(std::lround(maxAspect * static_cast<float>(drawable.y))));
    return {(drawable.x - width) / 2, 0, width, drawable.y};
}

void Window::SyncScreen()
{
    const glm::ivec4 viewport = Viewport();
    const glm::ivec2 size{viewport.z, viewport.w};
    Screen::SetSize(size.x, size.y);
    // A square viewport counts as portrait.
    Screen::SetOrientation(size.x > size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
}

void Window::PollEvents(IWindowListener& listener)
{
    if (!m_window) return;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    const glm::ivec2 drawable = DrawableSize();
    // Window units to drawable pixels: a window 540 wide with 1080 pixels gives 2. The max()
    // prevents a division by zero.
    const float scaleX = static_cast<float>(drawable.x) / static_cast<float>(std::max(windowW, 1));
    const float scaleY = static_cast<float>(drawable.y) / static_cast<float>(std::max(windowH, 1));
    // Reported relative to the viewport, so that pointers and Screen agree when the picture is barred.
    const glm::vec2 origin(static_cast<float>(Viewport().x), static_cast<float>(Viewport().y));
    // With scale 2 and a drawable height of 1920, the mouse at (100, 50) from the top left becomes
    // (200, 1920 - 100) = (200, 1820), less the viewport's corner. Points on the bars fall outside
    // the viewport's range.
    auto mousePosition = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scaleX, static_cast<float>(drawable.y) - static_cast<float>(y) * scaleY) - origin;
    };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the
    // drawable size without the scale: y 0.25 of 1920 becomes 1440.
    auto fingerPosition = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)) - origin;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: listener.OnQuitRequested(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL also sends SDL_QUIT when the last window closes, so one click may request
            // quitting twice; listeners must accept that.
            case SDL_WINDOWEVENT_CLOSE: listener.OnQuitRequested(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: listener.OnFocusChanged(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            // Minimizing usually also takes the focus, so the same value may be reported twice in
            // a row.
            case SDL_WINDOWEVENT_MINIMIZED: listener.OnFocusChanged(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // Runs before the listener, so that Screen already has the new size inside
                // OnResized(). The listener gets the full drawable size, whereas Screen holds the
                // viewport's.
                SyncScreen();
                const glm::ivec2 size = DrawableSize();
                listener.OnResized(size.x, size.y);
                break;
            }
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: listener.OnFocusChanged(false); break;
        case SDL_APP_DIDENTERFOREGROUND: listener.OnFocusChanged(true); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Skips mouse events that SDL derived from a touch, since the finger events report
            // those, and buttons other than the left one.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            listener.OnPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                                Input::MousePointerId, mousePosition(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // The mouse is a pointer only while its left button is held, like a finger on the glass.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            listener.OnPointer({PointerInput::Kind::Move, Input::MousePointerId, mousePosition(e.motion.x, e.motion.y)});
            break;
        case SDL_FINGERDOWN: {
            // The one place where a slot is handed out; motion and lift only look it up.
            const int index = FingerIndex(e.tfinger.fingerId, true);
            listener.OnPointer({PointerInput::Kind::Down, index, fingerPosition(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_FINGERMOTION: {
            const int index = FingerIndex(e.tfinger.fingerId, false);
            if (index >= 0) listener.OnPointer({PointerInput::Kind::Move, index, fingerPosition(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_FINGERUP: {
            const int index = FingerIndex(e.tfinger.fingerId, false);
            if (index < 0) break;
            // Marks the slot free instead of erasing it, because erasing would shift the indices
            // of fingers still down.
            Fingers()[static_cast<std::size_t>(index)] = -1;
            listener.OnPointer({PointerInput::Kind::Up, index, fingerPosition(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key is reported as one press and one release, without the system's
            // auto-repeat.
            if (e.key.repeat) break;
            const KeyCode key = KeyCodeFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) listener.OnKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        default: break;
        }
    }
}

void Window::WaitForEvent(int timeoutMs)
{
    // The null event pointer leaves the event in the queue for PollEvents(). With no window this
    // returns at once, without sleeping.
    if (m_window) SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::SwapBuffers()
{
    if (!m_window) return;
    // An offscreen surface's swap hands nothing to the driver: without a flush here the driver would
    // keep queueing frame after frame (and every buffer they read). The fence keeps at most one frame
    // waiting behind the one being drawn, windows and offscreen alike.
#if defined(__EMSCRIPTEN__)
    // The browser presents the canvas after each frame callback and paces the frames itself; WebGL
    // allows no waiting on a fence.
    SDL_GL_SwapWindow(m_window);
#else
    // Placed after the frame's commands, so it is signalled once the driver has finished all of
    // them.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Submits the fence along with the frame; the wait below passes no flush flag and relies on
    // this.
    glFlush();
    SDL_GL_SwapWindow(m_window);
    // The first swap finds no fence and just stores its own; the second waits for the first frame,
    // the third for the second, and so on.
    if (m_frameFence) {
        // The result is not looked at: after the limit of one second the fence is deleted and the
        // frame goes ahead.
        glClientWaitSync(static_cast<GLsync>(m_frameFence), 0, FrameWaitLimitNs);
        glDeleteSync(static_cast<GLsync>(m_frameFence));
    }
    m_frameFence = fence;
#endif
}

void Window::SetFullscreen(bool fullscreen)
{
    if (!m_window || m_settings.offscreen || fullscreen == m_fullscreen) return;
    // The flag follows only a switch that succeeded, so after a failure the same request can be
    // tried again.
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_fullscreen = fullscreen;
    SyncScreen();
}

void Window::SetTitle(const std::string& title)
{
    if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
}

}  // namespace Engine
