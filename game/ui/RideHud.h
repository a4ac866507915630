#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game {

/// The ride's heads-up display along the top of the screen: the level number and a bar of the ride's
/// progress, shown while a ride is under way (RideInProgress).
///
/// Progress is where the vehicle is between where it stood when the ride started and the level's
/// "FourthPhase" marker, both found when the ride starts, so any level layout works: the vehicle's
/// position projected on that line, as a share from 0 to 1. The fill's right anchor is set to it.
/// A level without that marker shows the level number and an empty bar, with one warning line.
///
/// Content: "m_root" (the object shown and hidden), "m_levelText" ("Level <stored Level + 1>") and
/// "m_progressFill" (a bar stretched from the left by its anchors).
class RideHud final : public Engine::Component {
public:
    /// The share of the ride done, from 0 to 1 (0 until the ride starts).
    float Progress() const { return m_progress; }

    /// The share of the way from `start` to `end` that `position` has come, clamped to [0, 1]
    /// (0 when the two coincide).
    static float ProgressAlong(glm::vec3 start, glm::vec3 end, glm::vec3 position);

    static void Reflect(Engine::TypeBuilder<RideHud>& t)
    {
        t.Field("m_root", &RideHud::m_root).Field("m_levelText", &RideHud::m_levelText).Field("m_progressFill", &RideHud::m_progressFill);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    /// Finds the vehicle's start and the finish marker; false while the vehicle is not chosen yet.
    bool BeginRide();
    void ShowProgress(float progress);

    Engine::Handle<Engine::GameObject> m_root;
    Engine::Handle<Engine::UI::Text> m_levelText;
    Engine::Handle<Engine::UI::RectTransform> m_progressFill;
    bool m_rideBegun = false;
    glm::vec3 m_start{0.0f};
    std::optional<glm::vec3> m_finish;
    float m_progress = 0.0f;
};

}  // namespace Game
