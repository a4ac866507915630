#pragma once

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Holds the mesh an object's MeshRenderer draws. In content: {"type": "MeshFilter", "mesh": {"primitive": "Cube"}}.
class MeshFilter final : public Component {
public:
    /// Content field: "mesh".
    static void Reflect(TypeBuilder<MeshFilter>& t);

    /// The mesh as assigned, possibly shared with other objects; nullptr when none.
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    /// Assigns a (possibly shared) mesh; the next GetMesh() copies it again.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This object's own mesh: while the game runs, the first call replaces the shared mesh by a copy
    /// that belongs to this object alone, so edits don't reach other objects; later calls return that
    /// copy. In the editor and on templates it is the shared mesh. nullptr when there is no mesh.
    std::shared_ptr<Mesh> GetMesh();
    /// Assigns a mesh as this object's own (GetMesh() returns it without copying).
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> m_mesh;
    bool m_ownsMesh = false;
};

}  // namespace Engine
