/*
 * Finds the pairs of touching colliders that include a trigger and tells the components on both
 * sides when a touch begins or ends. Update gathers the pairs from Bullet's contact manifolds,
 * compares them with those kept from the call before and reports the differences, so it relies on
 * collision detection having refreshed the manifolds. Pairs hold handles, which are resolved again
 * at delivery because a receiver may destroy objects.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The user index tells what the user pointer holds: a body, whose child index picks the collider,
// or a collider itself. Other objects give null, which Update skips.
Collider* TriggerTracker::ColliderOf(const btCollisionObject* object, int childIndex)
{
    if (object->getUserIndex() == BulletWorld::BodyObjectTag)
        return static_cast<Rigidbody*>(object->getUserPointer())->ColliderAt(childIndex);
    if (object->getUserIndex() == BulletWorld::ColliderObjectTag) return static_cast<Collider*>(object->getUserPointer());
    return nullptr;
}

void TriggerTracker::Update(btCollisionDispatcher& dispatcher)
{
    std::vector<Pair> current;
    // Without trigger objects `current` stays empty, so every pair still remembered is reported as
    // ended.
    if (m_triggerObjects > 0) {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Bullet also keeps points that are still slightly apart; a distance of exactly 0
                // counts as touching.
                if (point.getDistance() > 0.0f) continue;
                Collider* first = ColliderOf(a, point.m_index0);
                Collider* second = ColliderOf(b, point.m_index1);
                if (!first || !second || first == second) continue;
                if (!first->m_isTrigger && !second->m_isTrigger) continue;
                Rigidbody* firstBody = first->AttachedBody();
                Rigidbody* secondBody = second->AttachedBody();
                if (!firstBody && !secondBody) continue;
                // The lower id goes first, so that (7, 3) and (3, 7) become the same pair; the
                // bodies swap too, to stay with their colliders.
                if (first->InstanceId() > second->InstanceId()) {
                    std::swap(first, second);
                    std::swap(firstBody, secondBody);
                }
                Pair pair;
                pair.firstId = first->InstanceId();
                pair.secondId = second->InstanceId();
                pair.first = first;
                pair.second = second;
                pair.firstBody = firstBody;
                pair.secondBody = secondBody;
                current.push_back(std::move(pair));
            }
        }
        // Several contact points can yield the same pair. Sorting puts duplicates side by side for
        // unique, and set_difference below needs both lists sorted.
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                      current.end());
    }

    std::vector<Pair> ended, began;
    std::set_difference(m_pairs.begin(), m_pairs.end(), current.begin(), current.end(), std::back_inserter(ended));
    std::set_difference(current.begin(), current.end(), m_pairs.begin(), m_pairs.end(), std::back_inserter(began));
    // The new list is in place before any message goes out, and the loops walk local vectors, so a
    // receiver cannot disturb them.
    m_pairs = std::move(current);
    for (const Pair& pair : ended) Report(pair, false);
    for (const Pair& pair : began) Report(pair, true);
}

void TriggerTracker::Report(const Pair& pair, bool enter)
{
    ReportTo(pair.first, pair.firstBody, pair.second, enter);
    ReportTo(pair.second, pair.secondBody, pair.first, enter);
}

void TriggerTracker::ReportTo(const Handle<Collider>& side, const Handle<Rigidbody>& sideBody, const Handle<Collider>& other,
                              bool enter)
{
    Collider* self = side.Get();
    if (!self || !other) return;
    // Targets are gathered before the first message, since a receiver may add or remove
    // components.
    std::vector<Handle<Component>> targets;
    CollectTargets(self->GetGameObject(), targets);
    // Skipped when the body sits on the collider's own object, whose components would otherwise be
    // told twice.
    if (Rigidbody* body = sideBody.Get(); body && &body->GetGameObject() != &self->GetGameObject())
        CollectTargets(body->GetGameObject(), targets);
    for (const Handle<Component>& target : targets) {
        Component* component = target.Get();
        // Resolved anew for each target: once the other collider is gone the remaining messages
        // are dropped, whereas a lost or disabled target is only passed over.
        Collider* otherCollider = other.Get();
        if (!otherCollider) return;
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (enter) Component::SendTriggerEnter(*component, *otherCollider);
        else Component::SendTriggerExit(*component, *otherCollider);
    }
}

void TriggerTracker::CollectTargets(GameObject& object, std::vector<Handle<Component>>& targets)
{
    for (const auto& component : object.Components()) targets.emplace_back(component.get());
}

}  // namespace Engine
