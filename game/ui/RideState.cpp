/*
 * Derives the ride state from the panels on screen and the vehicle's death flag, keeping no state
 * of its own.
 */
#include "game/ui/RideState.h"

#include "engine/scene/GameObject.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/IVehicle.h"

namespace Game {

bool RideInProgress()
{
    const UIManager* panels = UIManager::Instance();
    if (!panels) return false;
    // ActiveInHierarchy also treats a panel as hidden when one of its parents is inactive.
    auto shows = [](const Engine::GameObject* panel) { return panel && panel->ActiveInHierarchy(); };
    if (!shows(panels->MGasPanel()) && !shows(panels->MTouchblePanel()) && !shows(panels->MThird())) return false;
    const PhaseController* phases = PhaseController::Instance();
    const IVehicle* vehicle = phases ? phases->Vehicle() : nullptr;
    return !(vehicle && vehicle->IsDead());
}

}  // namespace Game
