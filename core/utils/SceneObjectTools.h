#pragma once

#include "engine/render/Bounds.h"
#include "engine/scene/GameObject.h"

namespace Orvik::Core::Utils {

/// Measuring scene objects.
class SceneObjectTools {
public:
    /// The world box around every mesh drawn under `sceneObject`: renderers on objects active in the
    /// hierarchy (a switched-off renderer on an active object counts), in hierarchy order, each box from
    /// the mesh's recomputed local bounds; boxes with no size are skipped. The empty box at the origin when
    /// nothing is drawn. Size components are returned as absolute values.
    static Engine::Bounds GetSceneObjectBounds(Engine::GameObject& sceneObject);
};

}  // namespace Orvik::Core::Utils
