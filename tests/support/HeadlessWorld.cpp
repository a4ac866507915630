#include "tests/support/HeadlessWorld.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace Engine::Testing {
namespace {

void ThrowingHandler(std::string_view expression, std::string_view message, const char* file, int line)
{
    throw AssertionFailure(std::string(file) + ":" + std::to_string(line) + ": " + std::string(expression) + " (" +
                           std::string(message) + ")");
}

}  // namespace

HeadlessWorld::HeadlessWorld() : m_log(std::make_shared<MemoryLogSink>())
{
    m_previousHandler = SetAssertHandler(&ThrowingHandler);
    Log::AddSink(m_log);
    Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Application::SetPlatform(RuntimePlatform::Desktop);
    Screen::SetSize(1080, 1920);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    PlayerPrefs::UseMemory();
    World::ClearContentCache();
    Resources::ClearCache();
    m_world = std::make_unique<World>();
    World::SetCurrent(m_world.get());
}

HeadlessWorld::~HeadlessWorld()
{
    m_world.reset();
    World::SetCurrent(nullptr);
    Time::Reset();
    Log::RemoveSink(m_log);
    SetAssertHandler(m_previousHandler);
}

void HeadlessWorld::Step(int frames)
{
    for (int i = 0; i < frames; ++i) m_world->Step(FrameDelta);
}

void HeadlessWorld::StepSeconds(float seconds)
{
    const int frames = static_cast<int>(std::ceil(seconds / FrameDelta - 1e-4f));
    Step(frames);
}

}  // namespace Engine::Testing
