/*
 * Builds and tears down the engine's process-wide state around one test's world, and turns test
 * calls into frames and input. Settings, caches and input are static, so the constructor puts them
 * into a known state before the world exists, and the destructor undoes part of that once the
 * world is gone. Pointer and key calls only feed Input; a later Step lets the world act on them.
 * The named-element helpers build on each other, from finding a centre to a press, a click and a
 * whole drag.
 */
#include "tests/support/HeadlessWorld.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"

namespace Engine::Testing {
namespace {

void ThrowingHandler(std::string_view expression, std::string_view message, const char* file, int line)
{
    throw AssertionFailure(std::string(file) + ":" + std::to_string(line) + ": " + std::string(expression) + " (" +
                           std::string(message) + ")");
}

}  // namespace

HeadlessWorld::HeadlessWorld()
{
    // Comes first so that a contract broken during the rest of the setup already throws.
    m_previousHandler = SetAssertHandler(&ThrowingHandler);
    Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Application::SetPlatform(RuntimePlatform::Desktop);
    Screen::SetSize(1080, 1920);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    PlayerPrefs::UseMemory();
    // Both caches outlive a world, so without clearing them a test could get content loaded by an
    // earlier one.
    World::ClearContentCache();
    Resources::ClearCache();
    Input::Reset();
    UI::RegisterUiTypes();
    m_world = std::make_unique<World>();
    World::SetCurrent(m_world.get());
    m_world->System<InputSystem>();
    m_world->System<UI::EventSystem>();
}

HeadlessWorld::~HeadlessWorld()
{
    // Reset by hand, while the world is still current and the throwing handler is in place. Left
    // to the member's own destruction, it would go after the lines below. The log capture is a
    // member declared earlier, so it still records what the teardown logs.
    m_world.reset();
    World::SetCurrent(nullptr);
    ClockDriver::Reset(Time::Current());
    Input::Reset();
    SetAssertHandler(m_previousHandler);
}

void HeadlessWorld::Step(int frames)
{
    for (int i = 0; i < frames; ++i) m_world->Step(FrameDelta);
}

void HeadlessWorld::StepSeconds(float seconds)
{
    // The small subtraction keeps a rounding error from adding a frame: if 0.5 s divides to
    // slightly over 30, it still gives 30, while 0.51 s (30.6) gives 31. Zero seconds runs no
    // frame.
    const int frames = static_cast<int>(std::ceil(seconds / FrameDelta - 1e-4f));
    Step(frames);
}

void HeadlessWorld::PointerDown(float x, float y, int pointerId) { Input::FeedPointerDown(pointerId, {x, y}); }
void HeadlessWorld::PointerMove(float x, float y, int pointerId) { Input::FeedPointerMove(pointerId, {x, y}); }
void HeadlessWorld::PointerUp(float x, float y, int pointerId) { Input::FeedPointerUp(pointerId, {x, y}); }
void HeadlessWorld::KeyDown(KeyCode key) { Input::FeedKeyDown(key); }
void HeadlessWorld::KeyUp(KeyCode key) { Input::FeedKeyUp(key); }

glm::vec2 HeadlessWorld::ScreenCenterOf(const std::string& name)
{
    // Without this, an element created or moved since the last layout would report an outdated
    // centre.
    UI::Canvas::ForceUpdateCanvases(*m_world);
    GameObject* object = m_world->Find(name);
    if (!object) throw AssertionFailure("no active object named \"" + name + "\"");
    const auto* rect = object->GetComponent<UI::RectTransform>();
    if (!rect) throw AssertionFailure("\"" + name + "\" is not a screen element (it has no RectTransform)");
    return rect->ScreenCenter();
}

glm::vec2 HeadlessWorld::PressOn(const std::string& name, int pointerId)
{
    const glm::vec2 point = ScreenCenterOf(name);
    PointerDown(point.x, point.y, pointerId);
    return point;
}

glm::vec2 HeadlessWorld::ClickOn(const std::string& name, int pointerId)
{
    const glm::vec2 point = PressOn(name, pointerId);
    PointerUp(point.x, point.y, pointerId);
    return point;
}

glm::vec2 HeadlessWorld::DragOn(const std::string& name, const std::vector<glm::vec2>& moves, int pointerId,
                                const std::function<void()>& frame)
{
    const auto next = [&] {
        if (frame) frame();
        else Step();
    };
    glm::vec2 at = PressOn(name, pointerId);
    next();
    for (const glm::vec2& move : moves) {
        // Moves are offsets that add up: from (540, 960), moves of (0, 100) and (50, 0) reach
        // (540, 1060) and then (590, 1060). The element isn't looked up again, so it may move or
        // vanish during the drag.
        at += move;
        PointerMove(at.x, at.y, pointerId);
        // A frame between moves keeps them separate drag events. With two moves, next runs four
        // times, counting the press and the release.
        next();
    }
    PointerUp(at.x, at.y, pointerId);
    next();
    return at;
}

}  // namespace Engine::Testing
