#include "game/vehicles/VehicleSupport.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/GameObject.h"
#include "game/flow/FieldReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/Phase.h"
#include "game/flow/PhaseController.h"
#include "platform/camera_rig/VirtualCamera.h"

namespace Game::VehicleSupport {
namespace {

GameManager* Manager(const Engine::Component& vehicle, const char* operation)
{
    GameManager* manager = GameManager::Instance();
    if (!manager)
        Engine::Log::Error(Engine::ContentText("{}: {} found no GameManager registered", Engine::ComponentPlace(vehicle), operation));
    return manager;
}

}  // namespace

PhaseController* Phases(const Engine::Component& vehicle, const Engine::Handle<PhaseController>& phaseController)
{
    PhaseController* phases = phaseController.Get();
    if (!phases) ReportField(vehicle, "m_phaseController", "is not set; the marker changes no phase");
    return phases;
}

void TurnOffPanels(const Engine::Component& vehicle)
{
    if (GameManager* manager = Manager(vehicle, "TurnOffPanels")) manager->TurnOffPanels();
}

void GameOver(const Engine::Component& vehicle)
{
    if (GameManager* manager = Manager(vehicle, "GameOverOnLevel")) manager->GameOverOnLevel();
}

void EndAtDeadZone(const Engine::Component& vehicle)
{
    TurnOffPanels(vehicle);
    GameOver(vehicle);
}

void SetModelActive(const Engine::Component& vehicle, const Engine::Handle<Engine::Transform>& model, std::string_view field,
                    bool active)
{
    if (Engine::Transform* transform = model.Get()) transform->GetGameObject().SetActive(active);
    else ReportField(vehicle, field, active ? "is not set; it can't be shown" : "is not set; it can't be hidden");
}

void Retarget(const Engine::Component& vehicle, const std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>>& cameras,
              const Engine::Handle<Engine::Transform>& target)
{
    Engine::Transform* aim = target.Get();
    if (!aim) ReportField(vehicle, "m_cameraTargetTransform", "is not set; the cameras lose their target");
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Orvik::CameraRig::VirtualCamera* camera = cameras[i].Get();
        if (!camera) {
            ReportField(vehicle, "m_cameraList", "has no camera at entry {}; it is skipped", i);
            continue;
        }
        camera->SetFollow(aim);
        camera->SetLookAt(aim);
    }
}

bool StallWatch::Step(const Engine::Transform* body, const PhaseController* phases, bool isDead, float deltaTime)
{
    if (!body || !phases || isDead || m_reported || !(deltaTime > 0.0f)) return false;
    const glm::vec3 position = body->Position();
    const bool moved = !m_hasLast || glm::length(position - m_lastPosition) > StillSpeed * deltaTime;
    m_lastPosition = position;
    m_hasLast = true;
    const Phase phase = phases->CurrentPhase();
    if (moved || (phase != Phase::SecondPhase && phase != Phase::ThirdPhase)) {
        m_stillFor = 0.0f;
        return false;
    }
    m_stillFor += deltaTime;
    if (m_stillFor < StallSeconds) return false;
    m_reported = true;
    return true;
}

}  // namespace Game::VehicleSupport
