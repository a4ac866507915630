#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Assert.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "tests/support/LogCapture.h"

namespace Engine::Testing {

/// Thrown by the test assert handler, so that a broken contract fails one test instead of the run.
class AssertionFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A headless world for tests: a fresh World made current, an in-memory persistent store, the content
/// folder of the source tree, a 1080 x 1920 portrait screen, captured log lines and a fixed frame delta.
/// Keys and pointers start released; the input and UI event systems are in the world and the screen
/// types are registered, so scenes with panels load and injected input reaches them.
class HeadlessWorld {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    HeadlessWorld();
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& GetWorld() { return *m_world; }
    MemoryLogSink& Log() { return m_log.Sink(); }

    /// Runs `frames` frames of the fixed delta.
    void Step(int frames = 1);
    /// Runs frames of the fixed delta until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    /// Runs frames until `predicate` holds or `maxFrames` ran; true when it held.
    template <class Predicate>
    bool StepUntil(Predicate predicate, int maxFrames = 100000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            Step();
        }
        return predicate();
    }
    /// Loads a scene by name at once (content/scenes/<name>.json or a registered code scene).
    bool LoadScene(const std::string& name) { return m_world->LoadSceneNow(name); }
    GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr)
    {
        return m_world->CreateGameObject(name, parent);
    }

    /// Pointer input in screen pixels (x to the right, y upward from the bottom-left corner), handled at
    /// the next frame's input step; all moves of a pointer before one Step make one drag event.
    void PointerDown(float x, float y, int pointerId = 0);
    void PointerMove(float x, float y, int pointerId = 0);
    void PointerUp(float x, float y, int pointerId = 0);
    /// Key input, seen from the next frame on.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// The centre of the active screen element with this name, in screen pixels, after laying out the
    /// canvases; throws AssertionFailure when there is no such element.
    glm::vec2 ScreenCenterOf(const std::string& name);
    /// Presses at the centre of the named screen element; returns the point.
    glm::vec2 PressOn(const std::string& name, int pointerId = 0);
    /// Presses and releases at the centre of the named screen element (a tap, handled at the next Step).
    glm::vec2 ClickOn(const std::string& name, int pointerId = 0);
    /// One gesture that starts on the named screen element: the press at its centre, each of `moves` (in
    /// pixels) as one pointer move, and the release where the pointer ended, with `frame` run after each
    /// of them (one Step when empty). Returns where the pointer was released.
    glm::vec2 DragOn(const std::string& name, const std::vector<glm::vec2>& moves, int pointerId = 0,
                     const std::function<void()>& frame = {});

private:
    LogCapture m_log;
    std::unique_ptr<World> m_world;
    AssertHandler m_previousHandler;
};

}  // namespace Engine::Testing
