#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/track/TrackLayout.h"
#include "game/track/TrackMeshBuilder.h"
#include "game/track/TrackSegment.h"

namespace Engine {
class GameObject;
class Mesh;
}

namespace Game {

/// Builds a level's track from its description when created: the road ("Road": mesh and MeshCollider,
/// with kerbs and rails), the ground and water under the gaps ("Ground"), the finish gate ("FinishGate"),
/// the seeded roadside ("Dressing" and swaying "Tree" objects) and the tagged trigger markers
/// ("SecondPhaseMarker", "ThirdPhaseMarker", "FourthPhaseMarker", "DeadZone"), all children of its own
/// object, in its local space: the road runs along +Z from Z = 0, centred on X = 0. A dead zone lies
/// under the whole track and one over the ground of every gap.
///
/// A description that does not hold (see TrackLayout::Build) builds nothing: the error is logged as
/// `Track of level "<level>": <fault>; the level is not built` and the level (the top of this object's
/// hierarchy) is switched off, so no part of it runs.
///
/// Content: "m_segments" (TrackSegment list), "m_markers" (TrackMarker list), "m_width" (metres, 4),
/// "m_seed" (the roadside's seed, 1), "m_treeMaterial" (the trees' swaying material) and "m_sky" (the
/// level's sky material, set as the scene's sky once built; a sky picked in the tester options, a stored
/// "SkyBoxMaterials" above 0, is kept instead).
class TrackBuilder final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<TrackBuilder>& t);

    /// The layout as built; none before creation or when the description failed.
    const std::optional<TrackLayout>& Layout() const { return m_layout; }
    /// Road width in metres.
    float Width() const { return m_width; }

    const std::vector<TrackSegment>& Segments() const { return m_segments; }
    const std::vector<TrackMarker>& Markers() const { return m_markers; }

    /// When on, the render meshes of the tracks built from then on (road, ground, gate, roadside, trees)
    /// are built the first time something reads them (Mesh::DeferTo), with the same data: for runs that
    /// draw nothing. The road's collider and the trees' places are built at once either way. Off by default.
    static void DeferMeshes(bool defer);

protected:
    void Awake() override;

private:
    void Build(const TrackLayout& layout);
    /// The mesh `build` makes, named `name`: built now (or taken from `builtNow`, filled by a call that
    /// gave something else too), or left to its first read (see DeferMeshes).
    static std::shared_ptr<Engine::Mesh> RenderMesh(const std::string& name, std::function<void(TrackMeshBuilder&)> build,
                                                    const TrackMeshBuilder* builtNow = nullptr);
    Engine::GameObject& Child(const std::string& name, const std::string& tag = {});
    void AddTrigger(const std::string& name, const std::string& tag, const glm::vec3& center, const glm::vec3& size);

    std::vector<TrackSegment> m_segments;
    std::vector<TrackMarker> m_markers;
    float m_width = 4.0f;
    int m_seed = 1;
    std::shared_ptr<Engine::Material> m_treeMaterial;
    std::shared_ptr<Engine::Material> m_sky;
    std::optional<TrackLayout> m_layout;
};

}  // namespace Game
