#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/flow/Phase.h"
#include "game/swipe/ArrowDirection.h"

namespace Game {

class AnimationController;
class Bike;
class Gyroscoter;
class IVehicle;

/// Walks one ride through its four phases and holds the level's ride settings: the vehicle, the
/// cameras and the stunt's arrows. The vehicles call the transitions at the tagged markers, the arrow
/// track calls ThirdPhase on its timer; no transition looks at the current phase.
///
/// The last controller created is Instance(). Before its first frame it chooses the vehicle: the
/// gyroscooter when m_gyroscooter is set and alive, else the bike. Content that leaves the vehicle or a
/// camera entry unset is reported as an error naming the object and the field; the transition then
/// carries out its other steps (without a vehicle, ThirdPhase counts it as alive and FourthPhase stops
/// nothing).
class PhaseController final : public Engine::Component {
public:
    /// The registered controller, or nullptr (a destroyed one counts as none).
    static PhaseController* Instance() { return m_instance.Get(); }
    static void SetInstance(PhaseController* controller) { m_instance = controller; }

    /// The vehicle of this ride, chosen before the first frame; nullptr before then or when none is set.
    IVehicle* Vehicle() const { return m_vehicle.Get(); }
    /// The stunt's arrows in launch order: the list object itself, which the arrow track shares.
    std::vector<ArrowDirection>& ArrowList() { return m_arrowList; }
    const std::vector<ArrowDirection>& ArrowList() const { return m_arrowList; }
    /// The phase reached so far.
    Phase CurrentPhase() const { return m_currentPhase; }
    /// Time scale of the second phase (content value, default 1).
    float SlowModeSpeed() const { return m_slowModeSpeed; }

    /// Slow motion: time scale m_slowModeSpeed, "Change Time Scale", touch panel, camera entry 1.
    void SecondPhase();
    /// Unless the vehicle is dead: third-phase panel, camera entry 2, phase ThirdPhase, time scale 1.
    void ThirdPhase();
    /// Stops the vehicle, completes the level; the time scale stays as it is.
    void FourthPhase();

    static void Reflect(Engine::TypeBuilder<PhaseController>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    /// Activates the camera object of one entry of m_cameraList, reporting an entry that isn't there.
    void ActivateCamera(std::size_t entry);
    bool VehicleIsDead() const;

    float m_slowModeSpeed = 1.0f;
    Engine::Handle<Bike> m_bike;
    Engine::Handle<Gyroscoter> m_gyroscooter;
    std::vector<Engine::Handle<Engine::GameObject>> m_cameraList;
    Engine::Handle<AnimationController> m_animationController;
    std::vector<ArrowDirection> m_arrowList;
    static inline Engine::Handle<PhaseController> m_instance;
    Phase m_currentPhase = Phase::FirstPhase;
    Engine::Handle<IVehicle> m_vehicle;
};

}  // namespace Game
