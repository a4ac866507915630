#pragma once

#include <memory>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "game/swipe/ArrowDirection.h"

namespace Game {

class Arrow;
class CircleBehaviour;
class PhaseController;
class Tutorial;

/// The stunt's arrow track, a screen element that comes to life when the second phase begins.
///
/// Start-up (before its first frame): subscribes OnDrag to TouchHandler's drags, takes the phase
/// controller's arrow list, builds one inactive arrow per entry at the start point (CreateArrows),
/// launches them (ActivateArrows: the first in this very frame, then one every m_spawnDelay seconds of
/// scaled time, each moving linearly to the end point in 1 / m_arrowSpeed seconds and hiding there;
/// at the last launch TurnOnThirdPhase starts a timer of 55 percent of that travel), and, when the
/// tutorial is required, activates the tutorial and hands it the arrows.
///
/// Every frame it elects the arrow nearest the circle: closer than m_detectDistance (strictly) it is
/// CurrentArrow; otherwise the circle is empty, and a current arrow that was not swiped right is a miss
/// (the vehicle is defeated, "Swiped arrow !COOL") before CurrentArrow is cleared. With no arrows
/// nothing is elected and nothing is missed.
///
/// OnDrag judges every drag against CurrentArrow: a delta over SwipeGate() (m_swipeStrength at the
/// default sensitivity) on either axis (strictly) is a swipe, judged on the arrow's axis alone. A right swipe marks the arrow and pulses the circle
/// (and in the tutorial continues it, logging "this11", "this1", "this21" or "this"); a wrong one logs
/// "!COOL", sets the time scale to 0.75 and defeats the vehicle; a swipe with no current arrow logs
/// "No Arrows !COOL" and defeats it. While the tutorial is required, wrong and empty swipes are ignored.
/// A component exactly at the bound is neither right nor wrong. A Down arrow is judged like the others.
///
/// Once the ride has ended (the vehicle is dead or the fourth phase reached) the track stops electing,
/// missing and judging, so an ended ride is never defeated again; when a result panel (complete or game
/// over) is showing, the circle and the arrows leave the screen.
///
/// Content: "m_tutorial", "m_arrowTemplate" (an object carrying an Arrow), "m_startPoint", "m_endPoint",
/// "m_circle", "m_spawnDelay" (seconds, 0) and "m_arrowSpeed" (travels per second, 1; must be above 0).
/// Content left unset is reported as an error naming the object and the field; the track then carries
/// out what it still can.
class ArrowController final : public Engine::Component {
public:
    /// The arrow now at the circle, shared by the whole process; none once its arrow is destroyed.
    static Arrow* CurrentArrow();
    static void SetCurrentArrow(Arrow* arrow);

    /// The arrow sequence the track builds from: the phase controller's list object itself once taken
    /// at start-up (while that controller lives), else the track's own list.
    std::vector<ArrowDirection>& ArrowList();
    /// Gives the track its own sequence, replacing the shared one.
    void SetArrowList(std::vector<ArrowDirection> arrowList);
    /// The arrows, one per entry of the sequence, in launch order (appended to, never cleared).
    const std::vector<Engine::Handle<Arrow>>& SpawnedArrowsList() const { return *m_spawnedArrowsList; }
    /// Seconds of scaled time an arrow takes from the start point to the end point.
    float TravelTime() const { return 1.0f / m_arrowSpeed; }
    /// Threshold of a swipe, in pixels per drag event.
    static constexpr float SwipeStrength() { return m_swipeStrength; }
    /// The threshold the judgement applies: SwipeStrength() divided by the player's swipe sensitivity
    /// (GameSettings; 1 by default, which keeps SwipeStrength()).
    static float SwipeGate();
    /// Distance from the circle (exclusive) within which an arrow can be current, in canvas units.
    static constexpr float DetectDistance() { return m_detectDistance; }

    /// Builds one inactive arrow per entry of ArrowList at the start point, children of the track.
    void CreateArrows();
    /// Starts one more ActivateArrows routine over the same arrows (for scene bindings).
    void SpawnArrows();
    /// Routine: launches the arrows in order, m_spawnDelay seconds of scaled time apart.
    Engine::Routine ActivateArrows();
    /// Routine: waits `delay` seconds of scaled time, then calls the phase controller's ThirdPhase.
    Engine::Routine TurnOnThirdPhase(float delay);
    /// The arrow nearest the circle (ties to the later one), or nullptr with no arrow or no circle.
    Arrow* GetClosestArrow() const;
    /// The swipe judgement of one drag event (see the class comment).
    void OnDrag(Engine::UI::PointerEventData& eventData);

    static void Reflect(Engine::TypeBuilder<ArrowController>& t);

protected:
    void Start() override;
    /// The per-frame election and miss test.
    void Update() override;
    void OnDestroy() override;

private:
    /// Right and wrong swipes as the judgement sorts them.
    enum class Verdict { Right, Wrong, Neither, Unknown };
    static Verdict Judge(ArrowDirection direction, float dx, float dy, float strength);

    void RightSwipe(Arrow& arrow);
    void DefeatVehicle(const char* reason) const;
    bool IsTutorialRequired() const;
    /// Whether the ride is over: the phase controller's vehicle is dead or the fourth phase has begun.
    static bool RideEnded();
    /// Hides the circle and every arrow once the complete or game-over panel shows.
    void LeaveScreenForResult();
    /// Whether the content CreateArrows needs is there (reporting what is missing).
    bool CanCreateArrows() const;

    Engine::Handle<Tutorial> m_tutorial;
    Engine::Handle<Engine::GameObject> m_arrowTemplate;
    Engine::Handle<Engine::Transform> m_startPoint;
    Engine::Handle<Engine::Transform> m_endPoint;
    Engine::Handle<CircleBehaviour> m_circle;
    float m_spawnDelay = 0.0f;
    float m_arrowSpeed = 1.0f;
    // ArrowList(): the phase controller's list while it lives, else m_ownArrowList.
    Engine::Handle<PhaseController> m_arrowListOwner;
    std::vector<ArrowDirection> m_ownArrowList;
    // Shared with the tutorial, which elects over the same arrows.
    std::shared_ptr<std::vector<Engine::Handle<Arrow>>> m_spawnedArrowsList =
        std::make_shared<std::vector<Engine::Handle<Arrow>>>();
    static inline Engine::Handle<Arrow> m_currentArrow;
    static constexpr float m_swipeStrength = 20.0f;
    static constexpr float m_detectDistance = 160.0f;
    // A ride without a vehicle reports it once, not on every drag.
    mutable bool m_noVehicleReported = false;
};

}  // namespace Game
