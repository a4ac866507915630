#include "game/track/TrackBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/track/TrackGeometry.h"
#include "look/VertexAnimationShifter.h"

namespace Game {
namespace {

/// Height of a phase marker's trigger above the road, and its depth along the track.
constexpr float MarkerHeight = 3.0f;
constexpr float MarkerDepth = 0.5f;
/// The catch-all dead zone's depth below the ground.
constexpr float DeadZoneDepth = 8.0f;

std::string MarkerName(const std::string& tag) { return tag == "DeadZone" ? tag : tag + "Marker"; }

bool s_deferMeshes = false;

/// A render mesh of the track built the first time it is read, by the calls that would have built it
/// at once, so it holds the same data.
class BuiltWhenRead final : public Engine::MeshSource {
public:
    BuiltWhenRead(std::string name, std::function<void(TrackMeshBuilder&)> build) : m_name(std::move(name)), m_build(std::move(build)) {}
    std::shared_ptr<const Engine::Mesh> Read() const override
    {
        TrackMeshBuilder builder;
        m_build(builder);
        return builder.Finish(m_name);
    }

private:
    std::string m_name;
    std::function<void(TrackMeshBuilder&)> m_build;
};

}  // namespace

void TrackBuilder::Reflect(Engine::TypeBuilder<TrackBuilder>& t)
{
    t.Field("m_segments", &TrackBuilder::m_segments)
        .Field("m_markers", &TrackBuilder::m_markers)
        .Field("m_width", &TrackBuilder::m_width)
        .Field("m_seed", &TrackBuilder::m_seed)
        .Field("m_treeMaterial", &TrackBuilder::m_treeMaterial)
        .Field("m_sky", &TrackBuilder::m_sky);
}

void TrackBuilder::Awake()
{
    std::string error;
    std::optional<TrackLayout> layout = TrackLayout::Build(m_segments, m_markers, error);
    if (layout && !(m_width > 0.0f)) error = Engine::ContentText("m_width {} must be greater than 0", m_width);
    if (!layout || !error.empty()) {
        Engine::GameObject& level = GetGameObject().Root();
        Engine::Log::Error(Engine::ContentText("Track of level \"{}\": {}; the level is not built", level.Name(), error));
        level.SetActive(false);
        return;
    }
    m_layout = std::move(layout);
    Build(*m_layout);
    if (m_sky && Engine::PlayerPrefs::GetInt("SkyBoxMaterials") <= 0) Engine::RenderSettings::SetSkybox(m_sky);
}

Engine::GameObject& TrackBuilder::Child(const std::string& name, const std::string& tag)
{
    // Made inactive and switched on once complete, so every component starts with its final settings.
    Engine::GameObject* child = GetGameObject().GetWorld()->CreateGameObject(name, &GetGameObject());
    child->SetActive(false);
    if (!tag.empty()) child->SetTag(tag);
    return *child;
}

void TrackBuilder::AddTrigger(const std::string& name, const std::string& tag, const glm::vec3& center, const glm::vec3& size)
{
    Engine::GameObject& marker = Child(name, tag);
    marker.GetTransform().SetLocalPosition(center);
    auto* box = marker.AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    marker.SetActive(true);
}

void TrackBuilder::DeferMeshes(bool defer) { s_deferMeshes = defer; }

std::shared_ptr<Engine::Mesh> TrackBuilder::RenderMesh(const std::string& name, std::function<void(TrackMeshBuilder&)> build,
                                                       const TrackMeshBuilder* builtNow)
{
    if (!s_deferMeshes) {
        if (builtNow) return builtNow->Finish(name);
        TrackMeshBuilder builder;
        build(builder);
        return builder.Finish(name);
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetName(name);
    mesh->DeferTo(std::make_shared<BuiltWhenRead>(name, std::move(build)));
    return mesh;
}

void TrackBuilder::Build(const TrackLayout& layout)
{
    auto addMesh = [&](Engine::GameObject& object, const std::string& name, std::function<void(TrackMeshBuilder&)> build,
                       const TrackMeshBuilder* builtNow = nullptr) {
        object.AddComponent<Engine::MeshFilter>()->SetSharedMesh(RenderMesh(name, std::move(build), builtNow));
        object.AddComponent<Engine::MeshRenderer>();
    };
    // What the render meshes are built from: a copy of their own when they may be built after this
    // component is gone, else the layout itself (not owned: every build runs before this returns).
    const std::shared_ptr<const TrackLayout> shape =
        s_deferMeshes ? std::make_shared<const TrackLayout>(layout) : std::shared_ptr<const TrackLayout>(std::shared_ptr<void>(), &layout);
    const float width = m_width;
    const auto seed = static_cast<std::uint32_t>(m_seed);

    // The collider's faces are needed now; the road's look only by what draws it. Built at once, the
    // look comes out of the same call as the collider.
    TrackMeshBuilder collision, roadLook(!s_deferMeshes);
    TrackGeometry::BuildRoad(layout, width, roadLook, collision);
    Engine::GameObject& road = Child("Road");
    addMesh(
        road, "Road",
        [shape, width](TrackMeshBuilder& look) {
            TrackMeshBuilder noCollision(false);
            TrackGeometry::BuildRoad(*shape, width, look, noCollision);
        },
        &roadLook);
    auto* collider = road.AddComponent<Engine::MeshCollider>();
    collider->SetMesh(collision.Positions(), collision.Indices());
    collider->SetFriction(1.0f);
    road.SetActive(true);

    Engine::GameObject& ground = Child("Ground");
    addMesh(ground, "Ground", [shape](TrackMeshBuilder& look) { TrackGeometry::BuildGround(*shape, look); });
    ground.SetActive(true);

    Engine::GameObject& gate = Child("FinishGate");
    addMesh(gate, "FinishGate", [shape, width](TrackMeshBuilder& look) { TrackGeometry::BuildFinishGate(*shape, width, look); });
    gate.SetActive(true);

    // The trees' places are needed now (they are objects); the rest of the roadside only to be drawn,
    // and built at once from the same call.
    std::vector<TreePlacement> trees;
    TrackMeshBuilder dressingLook(!s_deferMeshes);
    TrackGeometry::BuildDressing(layout, width, seed, dressingLook, trees);
    Engine::GameObject& dressing = Child("Dressing");
    addMesh(
        dressing, "Dressing",
        [shape, width, seed](TrackMeshBuilder& look) {
            std::vector<TreePlacement> placed;
            TrackGeometry::BuildDressing(*shape, width, seed, look, placed);
        },
        &dressingLook);
    dressing.SetActive(true);

    const std::shared_ptr<Engine::Mesh> sharedTree = RenderMesh("Tree", [](TrackMeshBuilder& look) { TrackGeometry::BuildTree(look); });
    for (const TreePlacement& placement : trees) {
        Engine::GameObject& tree = Child("Tree");
        tree.GetTransform().SetLocalPosition(placement.position);
        tree.GetTransform().SetLocalEulerAngles({0.0f, placement.yaw, 0.0f});
        tree.GetTransform().SetLocalScale(glm::vec3(placement.scale));
        tree.AddComponent<Engine::MeshFilter>()->SetSharedMesh(sharedTree);
        auto* renderer = tree.AddComponent<Engine::MeshRenderer>();
        if (m_treeMaterial) renderer->SetSharedMaterial(m_treeMaterial);
        auto* shifter = tree.AddComponent<Look::VertexAnimationShifter>();
        shifter->Reset();
        tree.SetActive(true);
        // The seeded offset replaces the one drawn at creation, so the roadside sways the same every run.
        shifter->SetOffset(placement.swayOffset);
    }

    for (const PlacedMarker& marker : layout.Markers()) {
        const TrackPiece& piece = layout.Pieces()[marker.segment];
        if (marker.tag == "DeadZone") {
            AddTrigger(MarkerName(marker.tag), marker.tag, {0.0f, layout.GroundHeight(), (piece.startZ + piece.endZ) * 0.5f},
                       {m_width + 20.0f, 1.0f, piece.Length()});
        } else {
            AddTrigger(MarkerName(marker.tag), marker.tag, {0.0f, marker.y + MarkerHeight * 0.5f, marker.z},
                       {m_width, MarkerHeight, MarkerDepth});
        }
    }
    for (const TrackPiece& piece : layout.Pieces()) {
        if (piece.HasRoad()) continue;
        AddTrigger("GapDeadZone", "DeadZone", {0.0f, layout.GroundHeight() + 0.1f, (piece.startZ + piece.endZ) * 0.5f},
                   {m_width + 40.0f, 0.6f, piece.Length() - 0.2f});
    }
    AddTrigger("DeadZone", "DeadZone", {0.0f, layout.GroundHeight() - DeadZoneDepth, layout.Length() * 0.5f},
               {400.0f, 2.0f, layout.Length() + 400.0f});
}

}  // namespace Game
