/*
 * Moves the ride from phase to phase, with each transition combining a time scale, a panel change,
 * a camera or a vehicle stop. Start settles which vehicle the ride uses, and until then Vehicle()
 * is null for everyone who asks. Panels are switched through the GameManager, looked up at each
 * transition; if it is missing, only that step is skipped. The stored phase is what the sound and
 * visual components poll to notice a transition.
 */
#include "game/flow/PhaseController.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "game/flow/GameManager.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/IVehicle.h"

namespace Game {
namespace {

// Logs the failed operation by name and returns nullptr, leaving the caller to go on with its
// remaining steps.
GameManager* Manager(const PhaseController& controller, const char* operation)
{
    GameManager* manager = GameManager::Instance();
    if (!manager)
        Engine::Log::Error(
            Engine::ComponentText(controller, "{} found no GameManager registered; the panels are left as they are", operation));
    return manager;
}

}  // namespace

void PhaseController::Reflect(Engine::TypeBuilder<PhaseController>& t)
{
    t.Field("m_slowModeSpeed", &PhaseController::m_slowModeSpeed)
        .Field("m_bike", &PhaseController::m_bike)
        .Field("m_gyroscooter", &PhaseController::m_gyroscooter)
        .Field("m_cameraList", &PhaseController::m_cameraList)
        .Field("m_animationController", &PhaseController::m_animationController)
        .Field("m_arrowList", &PhaseController::m_arrowList)
        .Method("SecondPhase", &PhaseController::SecondPhase)
        .Method("ThirdPhase", &PhaseController::ThirdPhase)
        .Method("FourthPhase", &PhaseController::FourthPhase);
}

void PhaseController::Awake() { m_instance = this; }

void PhaseController::Start()
{
    if (Gyroscoter* gyroscooter = m_gyroscooter.Get()) m_vehicle = gyroscooter;
    else m_vehicle = m_bike.Get();
    // Reported once here, at the start of the ride, rather than at each query of the vehicle.
    if (!m_vehicle) ReportField(*this, "m_bike", "is not set and neither is m_gyroscooter; the ride has no vehicle");
}

void PhaseController::SecondPhase()
{
    m_currentPhase = Phase::SecondPhase;
    Engine::Time::SetTimeScale(m_slowModeSpeed);
    Engine::Log::Info("Change Time Scale");
    if (GameManager* manager = Manager(*this, "SecondPhase")) manager->TouchblePanel();
    // Entry 1 needs a camera list of at least two entries; entry 0 is not activated by any
    // transition.
    ActivateCamera(1);
}

void PhaseController::ThirdPhase()
{
    // A defeat in the stunt leaves everything as it was, including the phase and the slow time
    // scale. RideCues relies on the phase still being the second one when it decides on the buzz.
    if (VehicleIsDead()) return;
    if (GameManager* manager = Manager(*this, "ThirdPhase")) manager->Third();
    ActivateCamera(2);
    m_currentPhase = Phase::ThirdPhase;
    // Ends the slow motion at full speed, not at the 0.75 that GameManager sets when the scene
    // starts.
    Engine::Time::SetTimeScale(1.0f);
}

void PhaseController::FourthPhase()
{
    if (IVehicle* vehicle = Vehicle()) vehicle->Stop();
    else ReportField(*this, "m_bike", "is not set and neither is m_gyroscooter; no vehicle is stopped");
    if (GameManager* manager = Manager(*this, "FourthPhase")) manager->CompleteLevel();
    m_currentPhase = Phase::FourthPhase;
}

void PhaseController::ActivateCamera(std::size_t entry)
{
    // An index past the end and an empty or expired entry both become nullptr and share one
    // report.
    Engine::GameObject* camera = entry < m_cameraList.size() ? m_cameraList[entry].Get() : nullptr;
    if (!camera) {
        ReportField(*this, "m_cameraList",
                    "has no camera at entry {} ({} entries); the view is not switched", entry, m_cameraList.size());
        return;
    }
    // Only switches a camera on; the ones activated earlier are not switched off here.
    camera->SetActive(true);
}

bool PhaseController::VehicleIsDead() const
{
    const IVehicle* vehicle = Vehicle();
    return vehicle && vehicle->IsDead();
}

}  // namespace Game
