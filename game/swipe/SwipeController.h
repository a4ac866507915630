#pragma once

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Game {

/// A listener of TouchHandler's gestures, subscribed from its first frame until it is destroyed. It
/// judges nothing (the arrow track does); it watches for a drag that is too slow to count: a gesture
/// made while an arrow is at the circle whose drag events all stay within the swipe gate, yet which
/// has travelled SlowSwipeGates gates on one axis. Such a gesture shows the cue object "m_slowCue"
/// for CueSeconds of real time, once per gesture.
class SwipeController final : public Engine::Component {
public:
    /// How far a gesture must travel on one axis, in gates (ArrowController::SwipeGate()), to count as
    /// a deliberate swipe.
    static constexpr float SlowSwipeGates = 3.0f;
    /// Seconds of unscaled time the cue stays up.
    static constexpr float CueSeconds = 1.2f;

    /// Receives every drag of the swipe surface.
    void OnDrag(Engine::UI::PointerEventData& eventData);
    /// A press or release on the swipe surface begins or ends a gesture.
    void OnPointerDown(Engine::UI::PointerEventData& eventData);
    void OnPointerUp(Engine::UI::PointerEventData& eventData);
    /// Whether the slow-swipe cue is up.
    bool IsCueShown() const { return m_cueUntil > 0.0; }

    static void Reflect(Engine::TypeBuilder<SwipeController>& t) { t.Field("m_slowCue", &SwipeController::m_slowCue); }

protected:
    void Start() override;
    /// Hides the cue when its time is up.
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCue();

    Engine::Handle<Engine::GameObject> m_slowCue;
    glm::vec2 m_travel{0.0f};
    bool m_counted = false;
    bool m_cued = false;
    double m_cueUntil = 0.0;
};

}  // namespace Game
