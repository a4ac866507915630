#pragma once

namespace Engine {

/// Registers the physics component types under their class names so that scene and prefab files can
/// name them ("Rigidbody", "BoxCollider", "WheelCollider", "HingeJoint", ...). Call once at start-up,
/// before content loads; calling again does nothing.
void RegisterPhysicsTypes();

}  // namespace Engine
