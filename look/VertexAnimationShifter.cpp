/*
 * Picks a number in Awake and hands it to SetOffset, which reads one texture-coordinate channel of
 * the mesh, changes it and writes it back whole.
 */
#include "look/VertexAnimationShifter.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace Look {

void VertexAnimationShifter::Reflect(Engine::TypeBuilder<VertexAnimationShifter>& t)
{
    t.Field("filter", &VertexAnimationShifter::filter).Field("offset", &VertexAnimationShifter::offset);
}

void VertexAnimationShifter::Reset() { filter = GetComponent<Engine::MeshFilter>(); }

void VertexAnimationShifter::Awake()
{
    int value = offset;
    // The cast drops the fraction, so a draw of 0.5 gives 500 and one of 0.0004 gives 0.
    if (value <= 0) value = static_cast<int>(Engine::Random::Value() * 1000.0f);
    SetOffset(value);
}

void VertexAnimationShifter::SetOffset(int value)
{
    Engine::MeshFilter* meshFilter = filter.Get();
    if (!meshFilter) {
        Engine::Log::Warning(Engine::ContentText("{} has no mesh filter to shift", Engine::ComponentPlace(*this)));
        return;
    }
    auto mesh = meshFilter->GetMesh();
    // A filter that holds no mesh is passed over without a warning.
    if (!mesh) return;
    // A mesh whose data is still to be read (a run that draws nothing) takes the offset with it.
    mesh->Modify([value](Engine::Mesh& data) {
        std::vector<glm::vec4> uvs;
        data.GetUVs(OffsetChannel, uvs);
        for (glm::vec4& uv : uvs) uv.z = static_cast<float>(value);
        data.SetUVs(OffsetChannel, std::move(uvs));
    });
}

}  // namespace Look
