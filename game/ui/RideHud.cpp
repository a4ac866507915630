/*
 * Polls the ride state every frame and, on the first frame that has both a ride and a vehicle,
 * records the start position and the finish marker that later progress is measured against.
 * BeginRide is retried until the vehicle exists, then never runs again for this component, so a
 * marker missing at that moment leaves the bar empty for good.
 */
#include "game/ui/RideHud.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/PhaseController.h"
#include "game/ui/RideState.h"
#include "game/vehicles/IVehicle.h"

namespace Game {
namespace {

// A vehicle such as Bike is both an IVehicle and a Component, so a cross-cast reaches its
// transform. The result is null without a controller, without a vehicle, or when the vehicle is no
// component.
const Engine::Component* VehicleComponent()
{
    const PhaseController* phases = PhaseController::Instance();
    return phases ? dynamic_cast<const Engine::Component*>(phases->Vehicle()) : nullptr;
}

}  // namespace

float RideHud::ProgressAlong(glm::vec3 start, glm::vec3 end, glm::vec3 position)
{
    const glm::vec3 way = end - start;
    const float length2 = glm::dot(way, way);
    // The negated comparison also catches NaN, which a plain test for zero would let through to
    // the division.
    if (!(length2 > 0.0f)) return 0.0f;
    // Dividing by the squared length gives the share without a square root. From (0,0,0) to
    // (0,0,10), position (3,0,4) gives 40 / 100 = 0.4; the sideways 3 doesn't count.
    return std::clamp(glm::dot(position - start, way) / length2, 0.0f, 1.0f);
}

void RideHud::Awake()
{
    if (Engine::GameObject* root = m_root.Get()) root->SetActive(false);
}

void RideHud::Update()
{
    Engine::GameObject* root = m_root.Get();
    const bool riding = RideInProgress();
    if (root && root->ActiveSelf() != riding) root->SetActive(riding);
    if (!riding || (!m_rideBegun && !BeginRide())) return;
    if (!m_finish) return;
    if (const Engine::Component* vehicle = VehicleComponent())
        ShowProgress(ProgressAlong(m_start, *m_finish, vehicle->GetTransform().Position()));
}

bool RideHud::BeginRide()
{
    const Engine::Component* vehicle = VehicleComponent();
    if (!vehicle) return false;
    m_rideBegun = true;
    m_start = vehicle->GetTransform().Position();
    if (Engine::UI::Text* text = m_levelText.Get())
        text->SetText("Level " + std::to_string(Engine::PlayerPrefs::GetInt("Level") + 1));
    const Engine::GameObject* finish = GetWorld() ? GetWorld()->FindWithTag("FourthPhase") : nullptr;
    if (!finish) {
        Engine::Log::Warning(Engine::ComponentText(*this, "the level has no \"FourthPhase\" marker; no progress is shown"));
        ShowProgress(0.0f);
        return true;
    }
    m_finish = finish->GetTransform().Position();
    ShowProgress(0.0f);
    return true;
}

void RideHud::ShowProgress(float progress)
{
    m_progress = progress;
    if (Engine::UI::RectTransform* fill = m_progressFill.Get()) fill->SetAnchorMax({progress, fill->AnchorMax().y});
}

}  // namespace Game
