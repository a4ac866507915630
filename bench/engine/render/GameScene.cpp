/*
 * Runs the game's Main scene in an offscreen window, one fixed frame at a time, and drives it with
 * fed pointer events. RegisterTypes comes first, then Open, StartRide and as many calls of Frame
 * as the caller wants. The current world, the stored preferences, the input and the shader and
 * render settings are shared by the whole process, so Open sets up its own and the destructor
 * clears the world and render state again. The free functions at the end set Mesa's thread count
 * and read load and CPU time.
 */
#include "bench/engine/render/GameScene.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <glm/glm.hpp>

#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/SocialTypes.h"
#include "bench/support/MesaThreads.h"
#include "core/ads/AdsTypes.h"
#include "core/boot/CoreBoot.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "look/LookTypes.h"

namespace Engine::Bench {
namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
constexpr const char* LevelKey = "Level";

/// Screen centre of the active element with this name, in pixels; nullopt-like (-1, -1) when absent.
glm::vec2 CenterOf(World& world, const std::string& name)
{
    // Layout is brought up to date first, so the centre can be read before the next frame.
    UI::Canvas::ForceUpdateCanvases(world);
    GameObject* object = world.Find(name);
    const auto* rect = object ? object->GetComponent<UI::RectTransform>() : nullptr;
    return rect ? rect->ScreenCenter() : glm::vec2(-1.0f);
}

}  // namespace

std::string BenchContentPath()
{
    // An empty variable counts as unset.
    if (const char* folder = std::getenv("ORVIK_CONTENT_DIR"); folder && *folder) return folder;
    return ORVIK_SOURCE_DIR "/content";
}

GameScene::GameScene() = default;

GameScene::~GameScene()
{
    // The world goes first, while it is still current and m_window, destroyed after this body,
    // still holds the surface.
    m_world.reset();
    World::SetCurrent(nullptr);
    ShaderGlobals::Clear();
    RenderSettings::Reset();
}

void GameScene::RegisterTypes()
{
    Application::SetContentPath(BenchContentPath());
    Game::RegisterGameTypes();
    Look::RegisterLookTypes();
    Orvik::Core::Ads::RegisterAdsTypes();
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    Orvik::Analytics::Social::RegisterSocialTypes();
}

bool GameScene::Open(int width, int height, int level, std::string& error)
{
    WindowSettings settings;
    settings.offscreen = true;
    settings.width = width;
    settings.height = height;
    if (!m_window.Open(settings, error)) return false;
    PlayerPrefs::UseMemory();
    // Stored before the scene loads, because the game manager picks its level from it.
    PlayerPrefs::SetInt(LevelKey, level);
    // StartRide leaves pointer 0 held down, so an earlier scene in this process could otherwise
    // pass its press on.
    Input::Reset();
    m_world = std::make_unique<World>();
    World::SetCurrent(m_world.get());
    Game::AddGameSystems(*m_world);
    // The world owns the renderer; this pointer is valid only as long as m_world.
    m_renderer = &m_world->AddSystem(std::make_unique<Renderer>(m_window));
    Modules::Core::CoreBoot::Start(*m_world);
    if (!m_world->LoadSceneNow("Main")) {
        error = "the scene Main doesn't load";
        return false;
    }
    return true;
}

void GameScene::StartRide()
{
    Frame();
    const glm::vec2 start = CenterOf(*m_world, "StartButton");
    // Press and release are both fed before the next frame, which then handles the whole tap.
    Input::FeedPointerDown(0, start);
    Input::FeedPointerUp(0, start);
    Frame();
    // Looked up only after the tap's frame, since the search finds active elements. The pointer is
    // never released, so the gas stays held.
    Input::FeedPointerDown(0, CenterOf(*m_world, "GasButton"));
}

void GameScene::Frame()
{
    m_world->Step(FrameDelta);
    m_window.SwapBuffers();
}

int GameScene::PlacedLevel() const
{
    const Game::GameManager* manager = Game::GameManager::Instance();
    return manager ? manager->CurrentLevel() : -1;
}

int GameScene::CountLevels()
{
    int count = 0;
    // With three levels, stored 1 and 2 place levels 1 and 2, and stored 3 wraps to 0, so the
    // count is 3. The result is 0 when the scene doesn't load, there is no manager, or nothing
    // wraps below 1000.
    for (int stored = 1; stored < 1000 && count == 0; ++stored) {
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt(LevelKey, stored);
        World world;
        World::SetCurrent(&world);
        Game::AddGameSystems(world);
        const bool loaded = world.LoadSceneNow("Main");
        const Game::GameManager* manager = Game::GameManager::Instance();
        if (!loaded || !manager) break;
        if (manager->CurrentLevel() == 0) count = stored;
        World::SetCurrent(nullptr);
    }
    // Needed for the early break, which skips the reset inside the loop.
    World::SetCurrent(nullptr);
    ShaderGlobals::Clear();
    RenderSettings::Reset();
    return count;
}

void SetMesaThreads(int threads)
{
    if (threads < 0) unsetenv("LP_NUM_THREADS");
    else setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}

// The leading colons pick the global Bench namespace, not the Engine::Bench this function is in.
int MesaThreads() { return ::Bench::CountMesaThreads(); }

double LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    // Stays -1 when the file can't be opened.
    double load = -1.0;
    file >> load;
    return load;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace Engine::Bench
