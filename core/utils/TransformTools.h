#pragma once

#include "engine/render/Bounds.h"
#include "engine/scene/Transform.h"

namespace Orvik::Core::Utils {

/// Hierarchy and fitting helpers.
class TransformTools {
public:
    /// From the last child to the first: deactivates each child's object (it vanishes at once) and destroys it
    /// at the end of the frame; on the editor platform each child is destroyed at once.
    static void RemoveAllChildren(Engine::Transform& transform);
    /// The largest uniform scale at which `gObjectBounds` fits `borderBounds`: the smallest of the per-axis
    /// ratios |border / object|, starting from x (a zero object size gives an infinite ratio; 0/0 on x gives NaN).
    static float Calculate3DObjectScale(const Engine::Bounds& gObjectBounds, const Engine::Bounds& borderBounds);
};

}  // namespace Orvik::Core::Utils
