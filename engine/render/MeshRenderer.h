#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Draws the mesh of its object's MeshFilter, sub-mesh i with material i (sub-meshes past the list or
/// with an empty slot are not drawn; a renderer with no materials at all draws every sub-mesh with the
/// default material, white Standard). Disabled renderers and inactive objects are not drawn.
/// In content: {"type": "MeshRenderer", "materials": [{"asset": "Road"}]}.
class MeshRenderer final : public Component {
public:
    /// Content field: "materials" (a list of material assets; null leaves a slot empty).
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    /// The first material as assigned (possibly shared), or nullptr.
    std::shared_ptr<Material> SharedMaterial() const;
    /// Makes `material` the first material (shared; GetMaterial() copies it again).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own first material: the first call replaces a shared material by a copy that
    /// belongs to this renderer alone (in the editor: the shared one). nullptr when there is none.
    std::shared_ptr<Material> GetMaterial();
    /// Assigns the first material as this renderer's own (GetMaterial() returns it without copying).
    void SetMaterial(std::shared_ptr<Material> material);

    /// The world-space box around the mesh's local bounds as placed by the object's transform; the
    /// empty box at the object's position when there is no mesh.
    Engine::Bounds Bounds() const;

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_ownsFirstMaterial = false;
};

}  // namespace Engine
