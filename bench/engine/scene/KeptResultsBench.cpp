// What the world and the canvases keep between frames: a scene-wide search repeated with no change in
// between, against the same search after a change (a walk of every object), and a frame's canvas update
// of a screen where nothing changed, against a whole layout of it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"

namespace {

class Prop final : public Engine::Component {};
class Marker final : public Engine::Component {};

/// `objects` objects of a level (a prop and a marker each), and a hidden one to toggle.
Engine::GameObject* FillLevel(Engine::World& world, int objects)
{
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject* o = world.CreateGameObject("Piece" + std::to_string(i));
        o->AddComponent<Prop>();
        o->AddComponent<Marker>();
    }
    Engine::GameObject* toggled = world.CreateGameObject("Toggled");
    toggled->SetActive(false);
    return toggled;
}

/// A search of a world with range(0) objects, repeated with no change in between.
void BM_SearchKept(benchmark::State& state)
{
    Engine::World world;
    Engine::World::SetCurrent(&world);
    FillLevel(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.FindObjectsOfType<Marker>());
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_SearchKept)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// The same search after every change of the world's structure (an object activated or deactivated):
/// each is a walk of every object.
void BM_SearchAfterChange(benchmark::State& state)
{
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Engine::GameObject* toggled = FillLevel(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        toggled->SetActive(!toggled->ActiveSelf());
        benchmark::DoNotOptimize(world.FindObjectsOfType<Marker>());
    }
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_SearchAfterChange)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// Two screens of range(0) elements each (panels of ten images).
void BuildScreens(Engine::World& world, int elements)
{
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    Engine::Screen::SetSize(1080, 1920);
    Engine::UI::RegisterUiTypes();
    for (int screen = 0; screen < 2; ++screen) {
        Engine::GameObject* canvas = world.CreateGameObject("Canvas" + std::to_string(screen));
        canvas->AddComponent<Engine::UI::Canvas>();
        Engine::GameObject* panel = nullptr;
        for (int i = 0; i < elements; ++i) {
            Engine::GameObject* o = world.CreateGameObject("Element", i % 10 == 0 ? canvas : panel);
            auto* rect = o->AddComponent<Engine::UI::RectTransform>();
            rect->SetAnchoredPosition({static_cast<float>(i % 7) * 10.5f, static_cast<float>(i % 5) * -20.25f});
            o->AddComponent<Engine::UI::Image>();
            if (i % 10 == 0) panel = o;
        }
    }
    Engine::UI::Canvas::ForceUpdateCanvases(world);
    Engine::UI::Canvas::ForceUpdateCanvases(world);
}

/// A frame's canvas update (as the event system makes it) when nothing on the screens changed.
void BM_CanvasUpdateNothingChanged(benchmark::State& state)
{
    Engine::World world;
    Engine::World::SetCurrent(&world);
    BuildScreens(world, static_cast<int>(state.range(0)));
    for (auto _ : state) Engine::UI::Canvas::ForceUpdateCanvases(world);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_CanvasUpdateNothingChanged)->Arg(100)->Unit(benchmark::kMicrosecond);

/// A whole layout of the same screens, as every frame made before layouts were kept.
void BM_CanvasWholeLayout(benchmark::State& state)
{
    Engine::World world;
    Engine::World::SetCurrent(&world);
    BuildScreens(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::RootCanvases(world, false)) canvas->UpdateLayout();
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_CanvasWholeLayout)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
