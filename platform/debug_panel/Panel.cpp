/*
 * Holds the panel's process-wide state and connects it to the running world. Init fills the
 * system-information page once and, in DEV_MARKETING builds, adds the overlay system that draws
 * the panel. CapturePointer passes pointer reports to that overlay, and Reset returns the model to
 * its state before Init.
 */
#include "platform/debug_panel/Panel.h"

#include <fmt/format.h>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#ifdef DEV_MARKETING
#include <memory>

#include "engine/render/Renderer.h"
#include "platform/debug_panel/PanelOverlay.h"
#endif

namespace Orvik::DebugPanel {

OptionsService& Panel::Options()
{
    // A function-local static is built on the first call, so other code can add containers before
    // Init runs.
    static OptionsService service;
    return service;
}

SystemInformation& Panel::SystemInfo()
{
    static SystemInformation info;
    return info;
}

void Panel::Init()
{
    if (s_initialized) return;
    s_initialized = true;
    AddBuiltInEntries(SystemInfo());
#ifdef DEV_MARKETING
    // The world and its renderer must exist by the first Init, since later calls return early. The
    // check for an existing overlay matters after Reset, which leaves the overlay in the world.
    Engine::World* world = Engine::World::Current();
    if (world && world->FindSystem<Engine::Renderer>() && !world->FindSystem<PanelOverlay>())
        world->AddSystem(std::make_unique<PanelOverlay>(PanelOverlay::Drawing::Gl));
#endif
}

bool Panel::CapturePointer(const Engine::PointerInput& report)
{
#ifdef DEV_MARKETING
    if (Engine::World* world = Engine::World::Current())
        if (PanelOverlay* overlay = world->FindSystem<PanelOverlay>()) return overlay->CapturePointer(report);
#endif
    return false;
}

void Panel::Reset()
{
    s_open = false;
    s_initialized = false;
    // The entries must go together with the Init flag, or the next Init would add the built-in
    // ones a second time.
    Options().Clear();
    SystemInfo().Clear();
}

void Panel::AddBuiltInEntries(SystemInformation& info)
{
    // The entries store functions rather than values, so each showing reads the current state.
    info.Add(InfoEntry::Create("Version", [] { return Engine::Application::Version(); }), "Application");
    info.Add(InfoEntry::Create("Platform", [] { return std::string(Engine::Application::PlatformName(Engine::Application::Platform())); }),
             "Application");
    // The data folder names the user's home: shown on the device, kept out of shared reports.
    info.Add(InfoEntry::Create("Data Path", [] { return Engine::Application::PersistentDataPath(); }, true), "Application");
    info.Add(InfoEntry::Create("Resolution", [] { return fmt::format("{} x {}", Engine::Screen::Width(), Engine::Screen::Height()); }),
             "Display");
    info.Add(InfoEntry::Create("Scene", [] {
                 const Engine::World* world = Engine::World::Current();
                 // Without a current world the line shows an empty value.
                 return world ? world->ActiveSceneName() : std::string();
             }), "Game");
    info.Add(InfoEntry::Create("Time Scale", [] { return fmt::format("{}", Engine::Time::TimeScale()); }), "Game");
    // 3.14159 is shown as "3.14 s".
    info.Add(InfoEntry::Create("Game Time", [] { return fmt::format("{:.2f} s", Engine::Time::ElapsedTime()); }), "Game");
}

}  // namespace Orvik::DebugPanel
