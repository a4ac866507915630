/*
 * Finds the right TweenSystem for a new tween and passes the request on. Tweens with a transform
 * use the world that transform belongs to, even if another world is current; To has no transform
 * and uses the current world. The system does the timing and writing, and the returned handle
 * refers to its slot.
 */
#include "platform/tween/Tween.h"

#include "engine/base/Assert.h"
#include "engine/scene/World.h"

namespace Orvik::Tween {
namespace {

TweenSystem& SystemOf(Engine::Transform& target)
{
    Engine::World* world = target.GetWorld();
    ENGINE_ASSERT(world != nullptr, "tweens run on objects of a world, not on templates");
    return TweenSystem::Of(*world);
}

}  // namespace

Tweener Move(Engine::Transform& target, const glm::vec3& end, float duration, bool snapping)
{
    return SystemOf(target).Move(target, end, duration, snapping);
}

Tweener Rotate(Engine::Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode)
{
    return SystemOf(target).Rotate(target, endEuler, duration, mode);
}

Tweener Scale(Engine::Transform& target, const glm::vec3& end, float duration)
{
    return SystemOf(target).Scale(target, end, duration);
}

// Fills x, y and z with the same number, so 2 becomes (2, 2, 2).
Tweener Scale(Engine::Transform& target, float end, float duration) { return Scale(target, glm::vec3(end), duration); }

// No target guards this tween, so whatever the two functions capture must stay valid while it
// runs, unless the tween is linked to something whose expiry ends it.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    Engine::World* world = Engine::World::Current();
    ENGINE_ASSERT(world != nullptr, "float tweens need a current world");
    return TweenSystem::Of(*world).To(std::move(getter), std::move(setter), end, duration);
}

}  // namespace Orvik::Tween
