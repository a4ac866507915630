/*
 * Merges the world boxes of the meshes under an object into one running total.
 */
#include "core/utils/SceneObjectTools.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Orvik::Core::Utils {
namespace {

float SquaredLength(const glm::vec3& v) { return glm::dot(v, v); }

}  // namespace

Engine::Bounds SceneObjectTools::GetSceneObjectBounds(Engine::GameObject& sceneObject)
{
    Engine::Bounds total;
    for (Engine::MeshRenderer* renderer : sceneObject.GetComponentsInChildren<Engine::MeshRenderer>(false)) {
        auto* filter = renderer->GetComponent<Engine::MeshFilter>();
        std::shared_ptr<Engine::Mesh> mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh) continue;
        mesh->RecalculateBounds();
        const Engine::Bounds box = renderer->Bounds();
        // The negated comparison also skips a box whose size is NaN, since NaN > 0 is false.
        if (!(SquaredLength(box.Size()) > 0.0f)) continue;
        // The first sized box replaces the total, because encapsulating it into the initial empty
        // box would pull in the origin. Boxes spanning x 4 to 6 and 8 to 10 thus give 4 to 10, not
        // 0 to 10.
        if (!(SquaredLength(total.Size()) > 0.0f)) total = box;
        else total.Encapsulate(box);
    }
    total.extents = glm::abs(total.extents);
    return total;
}

}  // namespace Orvik::Core::Utils
