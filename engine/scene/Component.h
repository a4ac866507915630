#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;
struct TypeInfo;

/// Base of every behaviour attached to a scene object.
///
/// Lifecycle (the engine guarantees each hook's order; none runs twice or after destruction):
/// - `Awake`: once, when the object is created (scene load, copy of a template) if it is active in the
///   hierarchy, otherwise at its first activation. On a scene load every object's Awake runs before any Start.
/// - `OnEnable`: after Awake and after every later activation of the object or enabling of the component.
/// - `Start`: once, before the first FixedUpdate or Update, for components that are enabled and active.
/// - `FixedUpdate`: every physics step (0.02 s of scaled time); `Update` and `LateUpdate` every frame;
///   none of them for a disabled component or an inactive object.
/// - `OnTriggerEnter`: once when a body of this object first overlaps a trigger (or this trigger is entered).
/// - `OnDisable`: on deactivation, on disabling, and before destruction if enabled.
/// - `OnDestroy`: once, when the component or its object is destroyed, if Awake has run.
/// Routines started on a component stop when it is destroyed or its object deactivated.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The object this component is attached to (always set once attached).
    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    /// The world the component lives in, or nullptr while it belongs to a template.
    World* GetWorld() const;

    /// Whether the component wants per-frame calls (disabled components get none).
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, attached to an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    /// Where the component stands in its lifecycle (see Lifecycle.h).
    LifeState Life() const { return m_life; }

    /// The registered type of this component (name and serialized fields).
    const TypeInfo& Type() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a routine on this component. Its body has already run up to its first wait when this is
    /// called; it then resumes once per frame after Update, and stops when the component is destroyed or
    /// its object deactivated. On an inactive object nothing is started (an error is logged).
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component; an ended or empty handle is ignored.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this component.
    void StopAllRoutines();

    /// Runs `target`'s OnTriggerEnter / OnTriggerExit with the other collider of the contact; called by the
    /// physics world after a step. Does nothing for a component that is destroyed or has not been awoken.
    static void SendTriggerEnter(Component& target, Collider& other);
    static void SendTriggerExit(Component& target, Collider& other);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class SceneCloner;

    void UpdateRunnable();

    bool IsAwoken() const { return m_life != LifeState::Created && m_life != LifeState::Destroyed; }
    /// OnEnable has run and OnDisable has not run since.
    bool IsEnableCalled() const { return m_life == LifeState::Enabled || m_life == LifeState::Started; }
    bool HasStarted() const { return m_life == LifeState::Started || m_life == LifeState::StartedDisabled; }
    bool IsDestroyed() const { return m_life == LifeState::Destroyed; }
    /// The lifecycle's steps, each checked against LifeTransitionAllowed.
    void MarkAwoken() { MoveTo(LifeState::Awoken); }
    void MarkEnabled() { MoveTo(HasStarted() ? LifeState::Started : LifeState::Enabled); }
    void MarkDisabled() { MoveTo(HasStarted() ? LifeState::StartedDisabled : LifeState::Awoken); }
    void MarkStarted() { MoveTo(LifeState::Started); }
    void MarkDestroyed() { MoveTo(LifeState::Destroyed); }
    void MoveTo(LifeState to);

    GameObject* m_gameObject = nullptr;
    const TypeInfo* m_type = nullptr;
    std::size_t m_worldIndex = static_cast<std::size_t>(-1);
    LifeState m_life = LifeState::Created;
    /// The component's own switch (Enabled()).
    bool m_enabled = true;
    /// In the world's start queue.
    bool m_startQueued = false;
    /// Destroy was requested; carried out at the end of the frame.
    bool m_pendingDestroy = false;
    /// Derived (UpdateRunnable): gets FixedUpdate, Update and LateUpdate.
    bool m_runnable = false;
};

}  // namespace Engine
