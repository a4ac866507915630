#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Handle.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace Engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

/// Follows which colliders overlap which triggers, step by step, and runs the trigger-contact hooks.
///
/// A pair counts when one of its colliders is a trigger, at least one of them moves with a body, and
/// their shapes touch or interpenetrate. When a pair first appears, OnTriggerEnter(other) runs on the
/// enabled components of each side's object (and of the object of the body that side moves with,
/// if that is another object); when it disappears (the shapes parted, or a collider was disabled or
/// deactivated) OnTriggerExit(other) runs the same way on the sides that are still active. A pair
/// whose collider was destroyed ends without an exit. Exits are reported before enters; each list
/// in the order of the colliders' creation. Internal to engine/physics.
class TriggerTracker {
public:
    /// Collects the overlaps of the step just run from Bullet's contact manifolds and reports changes.
    void Update(btCollisionDispatcher& dispatcher);
    /// Counts the trigger objects in the Bullet world; without any, the scan is skipped.
    void TriggerObjectAdded() { ++m_triggerObjects; }
    void TriggerObjectRemoved() { --m_triggerObjects; }
    /// Overlapping pairs as of the last step.
    std::size_t OverlapCount() const { return m_pairs.size(); }

private:
    struct Pair {
        std::uint64_t firstId = 0;
        std::uint64_t secondId = 0;
        Handle<Collider> first;
        Handle<Collider> second;
        Handle<Rigidbody> firstBody;
        Handle<Rigidbody> secondBody;
        bool operator<(const Pair& other) const
        {
            return firstId != other.firstId ? firstId < other.firstId : secondId < other.secondId;
        }
        bool SameAs(const Pair& other) const { return firstId == other.firstId && secondId == other.secondId; }
    };

    /// The collider behind a Bullet object's contact (a body's compound child or a collider's own object).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static void Report(const Pair& pair, bool enter);
    static void ReportTo(const Handle<Collider>& side, const Handle<Rigidbody>& sideBody, const Handle<Collider>& other,
                         bool enter);
    static void CollectTargets(GameObject& object, std::vector<Handle<Component>>& targets);

    std::vector<Pair> m_pairs;
    int m_triggerObjects = 0;
};

}  // namespace Engine
