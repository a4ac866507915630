#include "game/swipe/Arrow.h"

#include "engine/scene/Transform.h"

namespace Game {

void Arrow::SetDirection(ArrowDirection direction)
{
    m_direction = direction;
    GetTransform().SetEulerAngles({0.0f, 0.0f, static_cast<float>(static_cast<int>(m_direction)) * 90.0f});
}

Arrow* Arrow::Closest(const std::vector<Engine::Handle<Arrow>>& arrows, const glm::vec3& point)
{
    Arrow* best = nullptr;
    for (const Engine::Handle<Arrow>& handle : arrows) {
        Arrow* arrow = handle.Get();
        if (!arrow) continue;
        // Both distances afresh at each comparison: positions are read where they are now.
        if (!best || glm::distance(arrow->GetTransform().Position(), point) <=
                         glm::distance(best->GetTransform().Position(), point))
            best = arrow;
    }
    return best;
}

}  // namespace Game
