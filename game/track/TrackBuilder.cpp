#include "game/track/TrackBuilder.h"

#include <cstdint>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/ContentReport.h"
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

void TrackBuilder::Build(const TrackLayout& layout)
{
    auto addMesh = [&](Engine::GameObject& object, const TrackMeshBuilder& mesh, const std::string& name) {
        object.AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.Finish(name));
        object.AddComponent<Engine::MeshRenderer>();
    };

    TrackMeshBuilder roadMesh, collision;
    TrackGeometry::BuildRoad(layout, m_width, roadMesh, collision);
    Engine::GameObject& road = Child("Road");
    addMesh(road, roadMesh, "Road");
    auto* collider = road.AddComponent<Engine::MeshCollider>();
    collider->SetMesh(collision.Positions(), collision.Indices());
    collider->SetFriction(1.0f);
    road.SetActive(true);

    TrackMeshBuilder groundMesh;
    TrackGeometry::BuildGround(layout, groundMesh);
    Engine::GameObject& ground = Child("Ground");
    addMesh(ground, groundMesh, "Ground");
    ground.SetActive(true);

    TrackMeshBuilder gateMesh;
    TrackGeometry::BuildFinishGate(layout, m_width, gateMesh);
    Engine::GameObject& gate = Child("FinishGate");
    addMesh(gate, gateMesh, "FinishGate");
    gate.SetActive(true);

    TrackMeshBuilder dressingMesh;
    std::vector<TreePlacement> trees;
    TrackGeometry::BuildDressing(layout, m_width, static_cast<std::uint32_t>(m_seed), dressingMesh, trees);
    Engine::GameObject& dressing = Child("Dressing");
    addMesh(dressing, dressingMesh, "Dressing");
    dressing.SetActive(true);

    TrackMeshBuilder treeMesh;
    TrackGeometry::BuildTree(treeMesh);
    const std::shared_ptr<Engine::Mesh> sharedTree = treeMesh.Finish("Tree");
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
