/*
 * Polls the game's state in LateUpdate and turns each change since the previous frame into one
 * sound. The phase, the arrow at the circle, the vehicle's death and the complete panel are
 * compared with copies kept in members, and each copy is refreshed after its comparison, so a
 * lasting state sounds once. Button clicks take a separate path, through listeners added in Start
 * and removed in OnDestroy.
 */
#include "game/feel/RideCues.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "game/feel/VehicleLocator.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/vehicles/IVehicle.h"

namespace Game {

void RideCues::Reflect(Engine::TypeBuilder<RideCues>& t)
{
    t.Field("m_source", &RideCues::m_source)
        .Field("m_whoosh", &RideCues::m_whoosh)
        .Field("m_tick", &RideCues::m_tick)
        .Field("m_hit", &RideCues::m_hit)
        .Field("m_buzz", &RideCues::m_buzz)
        .Field("m_crash", &RideCues::m_crash)
        .Field("m_win", &RideCues::m_win)
        .Field("m_click", &RideCues::m_click);
}

void RideCues::Start()
{
    // The search runs once, so a button created after Start gets no click sound. The listener ids
    // are kept because removal needs them.
    if (Engine::World* world = GetWorld())
        for (Engine::UI::Button* button : world->FindObjectsOfType<Engine::UI::Button>(true))
            m_buttons.emplace_back(button, button->AddListener([this] { Click(); }));
}

void RideCues::OnDestroy()
{
    // The listeners capture this, so they must go before the component does. A button may already
    // be destroyed, hence the test of its handle.
    for (auto& [button, id] : m_buttons)
        if (button) button->RemoveListener(id);
    m_buttons.clear();
}

void RideCues::Cue(const std::shared_ptr<Engine::AudioClip>& clip)
{
    // An unset clip or source makes the cue silent.
    if (clip && m_source) m_source->PlayOneShot(clip);
}

void RideCues::Click()
{
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Current()) audio->PlayClip(m_click, Engine::AudioGroup::Effects);
}

void RideCues::LateUpdate()
{
    if (const PhaseController* phases = PhaseController::Instance()) {
        const Phase phase = phases->CurrentPhase();
        // Two transitions within one frame show only as the last, so a second phase entered and
        // left between late frames gives no whoosh.
        if (phase != m_phase && phase == Phase::SecondPhase) Cue(m_whoosh);
        m_phase = phase;
    }

    Arrow* current = ArrowController::CurrentArrow();
    // Read before m_current is overwritten below; the defeat test needs to know whether an arrow
    // was there last frame.
    const bool hadArrow = static_cast<bool>(m_current);
    if (current && current != m_current.Get()) {
        Cue(m_tick);
        // Without this reset, an arrow that is already swiped when first seen would get no hit
        // sound if the one before it was swiped too.
        m_currentSwiped = false;
    }
    m_current = current;
    if (current && current->IsSwiped() && !m_currentSwiped) Cue(m_hit);
    m_currentSwiped = current && current->IsSwiped();

    const IVehicle* vehicle = VehicleLocator::Vehicle();
    const bool dead = vehicle && vehicle->IsDead();
    if (dead && !m_dead) {
        // In the stunt a defeat is a swipe's fault unless the arrow at the circle just left it unswiped.
        const bool missed = hadArrow && !current;
        // m_phase was refreshed above, so this tests the phase of the current frame.
        if (m_phase == Phase::SecondPhase && !missed) Cue(m_buzz);
        Cue(m_crash);
    }
    m_dead = dead;

    const UIManager* panels = UIManager::Instance();
    const Engine::GameObject* complete = panels ? panels->MCompletePanel() : nullptr;
    const bool shown = complete && complete->ActiveInHierarchy();
    if (shown && !m_completeShown) Cue(m_win);
    m_completeShown = shown;
}

}  // namespace Game
