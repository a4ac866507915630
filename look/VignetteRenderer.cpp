/*
 * Builds the vignette once, from Awake: find the camera, place the child, give it the mesh, then
 * create and fill the material. The Update methods copy settings from the fields to the material
 * and skip it while it doesn't exist, so a width or transparency set before Awake is stored and
 * picked up later. Without a camera neither child nor material is created, and the setters just
 * store their values.
 */
#include "look/VignetteRenderer.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace Look {

void VignetteRenderer::Reflect(Engine::TypeBuilder<VignetteRenderer>& t)
{
    t.Field("texture", &VignetteRenderer::texture)
        .Field("shader", &VignetteRenderer::shader)
        .Field("tint", &VignetteRenderer::tint)
        .Field("blendSrc", &VignetteRenderer::blendSrc)
        .Field("blendDst", &VignetteRenderer::blendDst)
        .Field("transparency", &VignetteRenderer::transparency)
        .Field("width", &VignetteRenderer::width);
}

void VignetteRenderer::Awake()
{
    camera = GetComponent<Engine::Camera>();
    if (!camera.Get()) {
        Engine::Log::Error(Engine::ContentText("{} needs a Camera on the same object", Engine::ComponentPlace(*this)));
        return;
    }
    Engine::GameObject* rootObject = GetWorld()->CreateGameObject("Vignette");
    root = &rootObject->GetTransform();
    root.Get()->SetParent(&GetTransform(), false);
    // Set after parenting, so the position is relative to the camera: a near plane at 0.3 puts the
    // child at z = 0.4.
    root.Get()->SetLocalPosition({0.0f, 0.0f, camera.Get()->NearClipPlane() + 0.1f});
    InitMeshFilter(*rootObject);
    InitMeshRenderer(*rootObject);
}

void VignetteRenderer::SetWidth(float value)
{
    width = value;
    UpdateWidth();
}

void VignetteRenderer::SetTransparency(float value)
{
    transparency = value;
    UpdateTransparency();
}

void VignetteRenderer::InitMeshFilter(Engine::GameObject& rootObject)
{
    rootObject.AddComponent<Engine::MeshFilter>()->SetMesh(CreateMesh());
}

void VignetteRenderer::InitMeshRenderer(Engine::GameObject& rootObject)
{
    auto* renderer = rootObject.AddComponent<Engine::MeshRenderer>();
    material = std::make_shared<Engine::Material>(shader);
    material->SetTexture(MainTex, texture);
    // A 1920 by 1080 view gives a ratio of about 1.78 and Vertical 0; 1080 by 1920 gives 0.5625
    // and Vertical 1.
    const float aspect = camera.Get()->Aspect();
    material->SetFloat(Ratio, aspect);
    material->SetInt(Vertical, aspect <= 1.0f ? 1 : 0);
    UpdateTint();
    UpdateWidth();
    UpdateBlendMode();
    // Awake has set root by now, so a transparency of 0 from content hides the child straight
    // away.
    UpdateTransparency();
    material->SetRenderQueue(4000);
    renderer->SetMaterial(material);
}

std::shared_ptr<Engine::Mesh> VignetteRenderer::CreateMesh()
{
    auto mesh = std::make_shared<Engine::Mesh>();
    // Corners run bottom-left, top-left, top-right, bottom-right; even indices are the outer
    // copies and odd ones the inner, an order the triangles and coordinates below rely on.
    mesh->SetVertices({{-1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2,    // left band
                        2, 3, 5, 2, 5, 4,    // top band
                        4, 5, 7, 4, 7, 6,    // right band
                        6, 7, 1, 6, 1, 0});  // bottom band
    mesh->SetNormals(std::vector<glm::vec3>(8, glm::vec3(0, 0, 1)));
    std::vector<glm::vec4> uv;
    // The single argument fills all four components, so vertex 2 gets (0, 0, 0, 0) and vertex 3
    // gets (1, 1, 1, 1).
    for (int i = 0; i < 8; ++i) uv.push_back(glm::vec4(i % 2 == 0 ? 0.0f : 1.0f));
    mesh->SetUVs(0, std::move(uv));
    return mesh;
}

void VignetteRenderer::UpdateTint()
{
    if (material) material->SetColor(Tint, tint);
}

void VignetteRenderer::UpdateWidth()
{
    if (material) material->SetFloat(Width, width);
}

void VignetteRenderer::UpdateBlendMode()
{
    if (!material) return;
    material->SetInt(BlendSrc, static_cast<int>(blendSrc));
    material->SetInt(BlendDst, static_cast<int>(blendDst));
}

void VignetteRenderer::UpdateTransparency()
{
    Engine::Transform* vignette = root.Get();
    if (vignette) {
        Engine::GameObject& object = vignette->GetGameObject();
        if (transparency == 0.0f) object.SetActive(false);
        else if (!object.ActiveSelf()) object.SetActive(true);
    }
    // Written even while the child is hidden, so the material stays in step with the field.
    if (material) material->SetFloat(Transparency, transparency);
}

}  // namespace Look
