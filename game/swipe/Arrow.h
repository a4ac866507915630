#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "game/swipe/ArrowDirection.h"

namespace Game {

/// One arrow of the stunt's track: the swipe it asks for and what the judgement and the tutorial have
/// marked on it. A screen element copied from the track's arrow template; its graphic points right at
/// zero rotation.
class Arrow final : public Engine::Component {
public:
    /// The swipe this arrow asks for. Writing it does not turn the arrow (SetDirection does).
    ArrowDirection Direction() const { return m_direction; }
    void SetDirectionValue(ArrowDirection direction) { m_direction = direction; }
    /// Set once the arrow has been swiped right; never cleared by the game.
    bool IsSwiped() const { return m_isSwiped; }
    void SetIsSwiped(bool swiped) { m_isSwiped = swiped; }
    /// Set once the tutorial has paused the game at this arrow; never cleared by the game.
    bool IsTutorStarted() const { return m_isTutorStarted; }
    void SetIsTutorStarted(bool started) { m_isTutorStarted = started; }

    /// Stores `direction` and turns the arrow to (0, 0, direction x 90) degrees, counter-clockwise on the
    /// screen, so a right-pointing graphic points the way to swipe.
    void SetDirection(ArrowDirection direction);

    /// The election of the arrow at a point: the first live arrow of `arrows` to begin with, replaced by
    /// each live arrow in list order whose distance to `point` is less than or equal to the best so far
    /// (so ties go to the later arrow). Every arrow takes part, active or not. nullptr when none is live.
    static Arrow* Closest(const std::vector<Engine::Handle<Arrow>>& arrows, const glm::vec3& point);

    static void Reflect(Engine::TypeBuilder<Arrow>& t)
    {
        t.Field("m_direction", &Arrow::m_direction)
            .Field("m_isSwiped", &Arrow::m_isSwiped)
            .Field("m_isTutorStarted", &Arrow::m_isTutorStarted);
    }

private:
    ArrowDirection m_direction = ArrowDirection::Down;
    bool m_isSwiped = false;
    bool m_isTutorStarted = false;
};

}  // namespace Game
