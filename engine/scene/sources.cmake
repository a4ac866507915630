list(APPEND ENGINE_SOURCES
  scene/Component.cpp
  scene/GameObject.cpp
  scene/Transform.cpp
  scene/World.cpp
  scene/WorldActivation.cpp
  scene/WorldDestruction.cpp
  scene/WorldFrame.cpp
  scene/WorldScenes.cpp
  scene/SceneLoader.cpp
  scene/SceneCloner.cpp
  scene/PrefabHandle.cpp
  reflect/TypeRegistry.cpp
  reflect/TypeBuilder.cpp
  assets/Resources.cpp
)
