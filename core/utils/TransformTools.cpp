/*
 * Clears a transform's children, and computes the scale that fits one box into another.
 */
#include "core/utils/TransformTools.h"

#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Orvik::Core::Utils {

void TransformTools::RemoveAllChildren(Engine::Transform& transform)
{
    // Counting down keeps the remaining indices valid when an immediate destroy removes a child
    // from the list.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        Engine::GameObject& child = transform.GetChild(i)->GetGameObject();
        Engine::World* world = child.GetWorld();
        if (!world) continue;
        if (Engine::Application::IsEditor()) {
            world->DestroyImmediate(&child);
        } else {
            child.SetActive(false);
            world->Destroy(&child);
        }
    }
}

float TransformTools::Calculate3DObjectScale(const Engine::Bounds& gObjectBounds, const Engine::Bounds& borderBounds)
{
    const glm::vec3 border = borderBounds.Size();
    const glm::vec3 object = gObjectBounds.Size();
    // A border of (2, 4, 6) and an object of (1, 1, 4) give ratios 2, 4 and 1.5, so the result is
    // 1.5. A NaN ratio on y or z fails the comparison and is ignored.
    auto ratio = [&](int axis) { return std::abs(border[axis] / object[axis]); };
    float result = ratio(0);
    if (ratio(1) < result) result = ratio(1);
    if (ratio(2) < result) result = ratio(2);
    return result;
}

}  // namespace Orvik::Core::Utils
