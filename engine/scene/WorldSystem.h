#pragma once

namespace Engine {

class World;

/// A process-wide service driven by the frame loop (physics, tweens, timers, the UI event system,
/// the camera rig, the renderer). Systems survive scene loads. Each hook runs at its documented point
/// of the frame, systems in the order they were added.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    /// Step 1: dispatch pointer and key input.
    virtual void OnInput(World& world) {}
    /// Step 2, once per physics step, after the components' FixedUpdate: step physics, report contacts.
    virtual void OnPhysicsStep(World& world, float stepSeconds) {}
    /// Step 3, after Update and routines: tweens, timers.
    virtual void OnUpdate(World& world) {}
    /// Step 4, after LateUpdate: the camera rig.
    virtual void OnLateUpdate(World& world) {}
    /// Step 5: draw the frame (skipped in headless runs).
    virtual void OnRender(World& world) {}
    /// Before a scene load destroys the scene's objects.
    virtual void OnSceneUnloading(World& world) {}
    /// After a scene load created the new scene's objects.
    virtual void OnSceneLoaded(World& world) {}
};

}  // namespace Engine
