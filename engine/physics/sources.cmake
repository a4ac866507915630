# Physics on Bullet 3 (Debian's single-precision build, found through pkg-config: Debian's
# BulletConfig.cmake is broken; or its static archives: cmake/NativeLibraries.cmake). GLOBAL so that
# every target linking the engine sees the import.
if(NOT TARGET PkgConfig::BULLET)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
endif()

list(APPEND ENGINE_SOURCES
  physics/BulletWorld.cpp
  physics/PhysicsWorld.cpp
  physics/TriggerTracker.cpp
  physics/Collider.cpp
  physics/BoxCollider.cpp
  physics/SphereCollider.cpp
  physics/RoundCollider.cpp
  physics/CapsuleCollider.cpp
  physics/CylinderCollider.cpp
  physics/MeshCollider.cpp
  physics/BodyShapePlan.cpp
  physics/Rigidbody.cpp
  physics/WheelCollider.cpp
  physics/Joint.cpp
  physics/HingeJoint.cpp
  physics/ConfigurableJoint.cpp
  physics/FixedJoint.cpp
  physics/PhysicsTypes.cpp
)
list(APPEND ENGINE_DEPS PkgConfig::BULLET)
