#pragma once

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

namespace Look {

/// Tells copies of a vertex-animated object apart: when created it writes an offset into the z of every
/// vertex's texture coordinates in channel 3 of the object's own copy of the mesh, which the
/// vertex-animation shader adds to its animation phase. A positive `offset` is written as set; 0 or
/// less draws a random whole number from 0 to 1000 per object (the field itself keeps its value).
class VertexAnimationShifter final : public Engine::Component {
public:
    /// Texture-coordinate channel that carries the offset (in z).
    static constexpr int OffsetChannel = 3;

    /// Content fields: "filter" (the mesh holder, normally the object's own) and "offset".
    static void Reflect(Engine::TypeBuilder<VertexAnimationShifter>& t);

    /// What the editor does when the component is added or reset: `filter` = the object's MeshFilter.
    void Reset();

    /// Writes `value` into z of channel 3 of every vertex of the filter's mesh, taken as this object's
    /// own copy so other objects sharing the mesh keep theirs; x, y and w are kept. A mesh without
    /// channel-3 coordinates stays as it is.
    void SetOffset(int value);

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::MeshFilter> filter;
    int offset = 0;
};

}  // namespace Look
