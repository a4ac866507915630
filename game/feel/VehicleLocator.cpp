/*
 * Reaches the vehicle through the phase controller and picks the wheel closest to it, keeping that
 * wheel for later calls.
 */
#include "game/feel/VehicleLocator.h"

#include <limits>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/PhaseController.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/Wheel.h"

namespace Game::VehicleLocator {

IVehicle* Vehicle()
{
    PhaseController* phases = PhaseController::Instance();
    return phases ? phases->Vehicle() : nullptr;
}

// The cast goes from the vehicle interface across to the component base; a null vehicle stays
// null.
Engine::Component* VehicleComponent() { return dynamic_cast<Engine::Component*>(Vehicle()); }

Wheel* DrivenWheel()
{
    Engine::Component* vehicle = VehicleComponent();
    Engine::World* world = vehicle ? vehicle->GetWorld() : nullptr;
    if (!world) return nullptr;
    // A rig's wheels stay its wheels for the ride: the scene-wide search runs once per vehicle.
    static Engine::Handle<Engine::Component> s_vehicle;
    static Engine::Handle<Wheel> s_wheel;
    // Both handles must still match, so a new vehicle or a destroyed wheel starts a fresh search.
    // When no wheel is found nothing is kept, and the next call searches again.
    if (s_vehicle.Get() == vehicle && s_wheel.Get()) return s_wheel.Get();
    const glm::vec3 at = vehicle->GetTransform().Position();
    Wheel* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Wheel* wheel : world->FindObjectsOfType<Wheel>()) {
        const float d = glm::distance(wheel->GetTransform().Position(), at);
        // The strict comparison keeps the first wheel found when two are equally far.
        if (d < best) {
            best = d;
            nearest = wheel;
        }
    }
    s_vehicle = vehicle;
    s_wheel = nearest;
    return nearest;
}

}  // namespace Game::VehicleLocator
