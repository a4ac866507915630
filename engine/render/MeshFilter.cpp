/*
 * Hands out the mesh as shared or as this object's own. m_ownsMesh tells GetMesh() whether a copy
 * is still due, so SetMesh() and SetSharedMesh() write it together with the pointer.
 */
#include "engine/render/MeshFilter.h"

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::m_mesh); }

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    m_mesh = std::move(mesh);
    m_ownsMesh = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh()
{
    if (!m_mesh || m_ownsMesh || Application::IsEditor() || GetGameObject().IsTemplate()) return m_mesh;
    auto copy = std::make_shared<Mesh>(*m_mesh);
    copy->SetName(m_mesh->Name() + " Instance");
    m_mesh = std::move(copy);
    m_ownsMesh = true;
    return m_mesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh)
{
    m_mesh = std::move(mesh);
    // Null counts as not owned, the same state as a new filter.
    m_ownsMesh = m_mesh != nullptr;
}

}  // namespace Engine
