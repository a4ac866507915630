/*
 * Keeps the material list, gives the renderer its own copy of the first material on demand, and
 * works out the world box from the MeshFilter's mesh. m_ownsFirstMaterial speaks for slot 0 only:
 * the setters write it along with the list, and GetMaterial() copies while it is false. Materials
 * in later slots stay shared.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("materials", &MeshRenderer::m_materials); }

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    // An empty list gains slot 0; otherwise only slot 0 changes and the later sub-meshes keep
    // their materials.
    if (m_materials.empty()) m_materials.push_back(std::move(material));
    else m_materials.front() = std::move(material);
    m_ownsFirstMaterial = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_materials = std::move(materials);
    m_ownsFirstMaterial = false;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial()
{
    if (m_materials.empty() || !m_materials.front()) return nullptr;
    if (m_ownsFirstMaterial || Application::IsEditor() || GetGameObject().IsTemplate()) return m_materials.front();
    auto copy = std::make_shared<Material>(*m_materials.front());
    copy->SetName(m_materials.front()->Name() + " (Instance)");
    m_materials.front() = std::move(copy);
    m_ownsFirstMaterial = true;
    return m_materials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetSharedMaterial(std::move(material));
    // Must come after SetSharedMaterial(), which clears the flag. A null material leaves it false.
    m_ownsFirstMaterial = SharedMaterial() != nullptr;
}

Engine::Bounds MeshRenderer::Bounds() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Transform& transform = GetTransform();
    if (!filter || !filter->SharedMesh()) return Engine::Bounds(transform.Position(), glm::vec3(0.0f));
    return filter->SharedMesh()->Bounds().Transformed(transform.LocalToWorldMatrix());
}

}  // namespace Engine
