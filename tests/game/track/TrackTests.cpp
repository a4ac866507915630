/*
 * Tests the track from plain data up to a running level. The layout and dressing tests call
 * TrackLayout::Build and TrackGeometry directly; the builder tests turn the same segments into
 * JSON with Segments, register them as a scene with AddLevel, load it in a GameWorld and inspect
 * the objects that appear. Nearly all expected numbers come from the seven segments of EveryKind,
 * so changing one of them shifts the table, the marker positions, the drop points and the segment
 * numbers in the error texts.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "game/track/TrackBuilder.h"
#include "game/track/TrackGeometry.h"
#include "game/track/TrackLayout.h"
#include "tests/game/GameWorld.h"

// The track builder: a segment list laid out along +Z, markers placed by segment, the road's collider
// under real physics, the seeded roadside, and descriptions that do not hold.
namespace Game::Testing {
namespace {

// Each entry is a kind, a length and a height. The lengths add up to 53. Heights are changes from
// one end to the other, and a Landing's is a drop: from 0 the road goes to 1, then 3 at the lip,
// 2.5 after the gap's -0.5, and 1 after the landing's 1.5. The indices 0 to 6 are used throughout,
// for example 2 for the ramp and 3 for the gap.
std::vector<TrackSegment> EveryKind()
{
    return {{"Straight", 10.0f, 0.0f}, {"Slope", 8.0f, 1.0f}, {"RampUp", 6.0f, 2.0f}, {"Gap", 4.0f, -0.5f},
            {"Landing", 8.0f, 1.5f},   {"Straight", 5.0f, 0.0f}, {"Finish", 12.0f, 0.0f}};
}

TEST(TrackLayoutTest, SegmentsFollowOneAnotherInZAndHeight)
{
    // Absolute positions, that is, the running sums of the lengths and heights before and after
    // each piece.
    struct Expected {
        TrackPieceKind kind;
        float startZ, endZ, startY, endY;
    };
    const std::vector<Expected> table = {
        {TrackPieceKind::Straight, 0, 10, 0, 0},    {TrackPieceKind::Slope, 10, 18, 0, 1},
        {TrackPieceKind::RampUp, 18, 24, 1, 3},     {TrackPieceKind::Gap, 24, 28, 3, 2.5f},
        {TrackPieceKind::Landing, 28, 36, 2.5f, 1}, {TrackPieceKind::Straight, 36, 41, 1, 1},
        {TrackPieceKind::Finish, 41, 53, 1, 1},
    };
    std::string error;
    const std::optional<TrackLayout> layout = TrackLayout::Build(EveryKind(), {}, error);
    // Build gives back an empty optional and fills in the error when the description does not
    // hold, so this has to come before the first use of the layout.
    ASSERT_TRUE(layout) << error;
    // Stops the test on a wrong count, because the loop indexes the pieces by the table's size.
    ASSERT_EQ(layout->Pieces().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TrackPiece& piece = layout->Pieces()[i];
        EXPECT_EQ(piece.kind, table[i].kind) << i;
        EXPECT_FLOAT_EQ(piece.startZ, table[i].startZ) << i;
        EXPECT_FLOAT_EQ(piece.endZ, table[i].endZ) << i;
        EXPECT_FLOAT_EQ(piece.startY, table[i].startY) << i;
        EXPECT_FLOAT_EQ(piece.endY, table[i].endY) << i;
        // Every piece meets its neighbours: no step in the road where one ends and the next begins.
        EXPECT_NEAR(piece.HeightAt(piece.startZ), piece.startY, 1e-5f) << i;
        EXPECT_NEAR(piece.HeightAt(piece.endZ), piece.endY, 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(layout->Length(), 53.0f);
    EXPECT_FLOAT_EQ(layout->GroundHeight(), 0.0f);
    // A launch ramp is steepest at its lip (below the mid-height halfway), a landing steepest where it
    // starts (below the mid-height already halfway down it).
    const TrackPiece& ramp = layout->Pieces()[2];
    // The ramp runs from z 18 to 24 and from height 1 to 3, so a straight one would be at exactly
    // 2 here.
    EXPECT_LT(ramp.HeightAt(21.0f), 2.0f);
    // Compares the rise over 0.1 m just before the lip with the rise over 0.1 m near the foot.
    EXPECT_GT(ramp.HeightAt(23.9f) - ramp.HeightAt(23.8f), ramp.HeightAt(18.2f) - ramp.HeightAt(18.1f));
    const TrackPiece& landing = layout->Pieces()[4];
    // The landing falls from 2.5 to 1 between z 28 and 36, so a straight one would be at 1.75
    // here.
    EXPECT_LT(landing.HeightAt(32.0f), 1.75f);
    // Over the gap a rider has the ground under him, not the line from lip to landing.
    EXPECT_FLOAT_EQ(layout->SurfaceAt(26.0f), 0.0f);
    // Back on the road, the second Straight runs from 36 to 41 at height 1, and there the surface
    // is the piece's own height again.
    EXPECT_FLOAT_EQ(layout->SurfaceAt(38.0f), 1.0f);
}

TEST(TrackLayoutTest, MarkersSitWhereTheirSegmentPutsThemAndMoveWithIt)
{
    // A marker holds a tag, a segment index and how far along that segment it sits, from 0 at the
    // start to 1 at the end. The third one lies halfway along the Finish: 41 + 0.5 x 12 = 47.
    const std::vector<TrackMarker> markers = {
        {"SecondPhase", 2, 1.0f}, {"ThirdPhase", 4, 0.0f}, {"FourthPhase", 6, 0.5f}, {"DeadZone", 3, 1.0f}};
    std::string error;
    const std::optional<TrackLayout> layout = TrackLayout::Build(EveryKind(), markers, error);
    ASSERT_TRUE(layout) << error;
    ASSERT_EQ(layout->Markers().size(), 4u);
    const auto& placed = layout->Markers();
    EXPECT_EQ(placed[0].tag, "SecondPhase");
    EXPECT_FLOAT_EQ(placed[0].z, 24.0f) << "at the ramp's lip";
    EXPECT_FLOAT_EQ(placed[0].y, 3.0f);
    EXPECT_FLOAT_EQ(placed[1].z, 28.0f) << "where the landing starts";
    EXPECT_FLOAT_EQ(placed[1].y, 2.5f);
    EXPECT_FLOAT_EQ(placed[2].z, 47.0f);
    EXPECT_EQ(placed[3].segment, 3);

    // A longer run-up and a higher ramp: the markers stay on their segments.
    std::vector<TrackSegment> changed = EveryKind();
    // This adds 15 m before each later segment, and the next line adds 1 m to the ramp's rise. The
    // first marker goes from z 24 to 39 and from height 3 to 1 + 3 = 4, the second from z 28 to
    // 43.
    changed[0].length = 25.0f;
    changed[2].height = 3.0f;
    const std::optional<TrackLayout> moved = TrackLayout::Build(changed, markers, error);
    ASSERT_TRUE(moved) << error;
    EXPECT_FLOAT_EQ(moved->Markers()[0].z, 39.0f);
    EXPECT_FLOAT_EQ(moved->Markers()[0].y, 4.0f);
    EXPECT_FLOAT_EQ(moved->Markers()[1].z, 43.0f);
}

/// A level whose track is `track` (a TrackBuilder's fields as JSON), with a body beside it that would
/// run if the level were built, placed as the top of its hierarchy the way the game places levels.
void AddLevel(GameWorld& game, const std::string& name, const nlohmann::json& track, glm::vec3 at = {0, 0, 0})
{
    // Works on a copy, so the caller's description stays without the added type.
    nlohmann::json builder = track;
    builder["type"] = "TrackBuilder";
    // In nlohmann's brace lists, a list whose entries are all pairs starting with a string becomes
    // an object, and any other list an array. The extra pair of braces around a single object is
    // what makes it an array of one.
    const nlohmann::json document = {
        {"objects",
         {{{"name", name},
           {"children",
            {{{"name", "Track"}, {"position", {at.x, at.y, at.z}}, {"components", {builder}}},
             {{"name", "Rider"}, {"components", {{{"type", "Rigidbody"}}}}}}}}}}};
    std::string error;
    std::shared_ptr<Engine::SceneTemplate> scene = Engine::SceneLoader::LoadDocument(document, name, error);
    // A failed assertion leaves only this helper and not the test that called it, so callers still
    // have to check LoadScene.
    ASSERT_TRUE(scene) << error;
    // The template is captured as a shared pointer because it is used when the scene is loaded,
    // after this function has returned. The document has a single root, the level object, with the
    // track and the rider as its children.
    game.GetWorld().RegisterScene(name, [scene](Engine::World& world) { world.Instantiate(*scene->roots.front()); });
}

nlohmann::json Segments(const std::vector<TrackSegment>& segments)
{
    // Starts as an array so that an empty list of segments gives [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const TrackSegment& s : segments) list.push_back({{"kind", s.kind}, {"length", s.length}, {"height", s.height}});
    return list;
}

TEST(TrackBuilderTest, BuildsRoadGateRoadsideAndMarkersAtTheirSegmentsInTheTracksSpace)
{
    GameWorld game;
    // The first marker leaves out its place along the segment and is expected at the segment's
    // end. The track starts at z -10, so a position that ignored the track's own transform would
    // be 10 m off.
    AddLevel(game, "Built",
             {{"m_segments", Segments(EveryKind())},
              {"m_markers", {{{"tag", "SecondPhase"}, {"segment", 2}}, {{"tag", "DeadZone"}, {"segment", 1}, {"at", 0}}}},
              {"m_seed", 5}},
             {0.0f, 0.0f, -10.0f});
    ASSERT_TRUE(game.LoadScene("Built"));
    game.Step();
    // The streamed message is evaluated only when the check fails, and then there is a first error
    // to show.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    for (const char* part : {"Road", "Ground", "FinishGate", "Dressing"}) EXPECT_EQ(game.CountObjects(part), 1) << part;
    EXPECT_GT(game.CountObjects("Tree"), 10);

    const Engine::GameObject& second = game.Object("SecondPhaseMarker");
    EXPECT_EQ(second.Tag(), "SecondPhase");
    const glm::vec3 lip = second.GetTransform().Position();
    EXPECT_FLOAT_EQ(lip.z, 14.0f) << "the ramp's lip, 24 m along a track starting at -10";
    EXPECT_GT(lip.y, 3.0f) << "standing on the lip";
    EXPECT_TRUE(game.Get<Engine::BoxCollider>("SecondPhaseMarker").IsTrigger());
    // The segment's dead zone, one over the gap's ground and the one under everything.
    int deadZones = 0;
    // Counted by tag, since a marker's object is named after its tag with "Marker" added and a
    // search for "DeadZone" by name could miss it.
    for (Engine::GameObject* object : game.GetWorld().Objects()) deadZones += object->Tag() == "DeadZone";
    EXPECT_EQ(deadZones, 3);
}

TEST(TrackBuilderTest, TheRoadCarriesABodyAtItsHeightOnFlatsAndRamps)
{
    GameWorld game;
    AddLevel(game, "Balls", {{"m_segments", Segments(EveryKind())}});
    ASSERT_TRUE(game.LoadScene("Balls"));
    // Balls held to their place along the track, dropped from 1 m above the road.
    struct Drop {
        float z;
        const char* where;
    };
    // One point on each kind of road surface. The gap is left out, as it has no road to rest on.
    const std::vector<Drop> drops = {{5.0f, "straight"}, {14.0f, "slope"}, {22.0f, "ramp"}, {32.0f, "landing"}, {48.0f, "finish"}};
    // Read straight after loading, before any step, so the layout must be complete by then. The
    // track sits at the origin, which makes layout positions world positions.
    const TrackLayout& layout = *game.Get<TrackBuilder>("Track").Layout();
    std::vector<Engine::Rigidbody*> balls;
    for (const Drop& drop : drops) {
        nlohmann::json ball = {{"name", std::string("Ball ") + drop.where},
                               {"position", {0.0f, layout.SurfaceAt(drop.z) + 1.0f, drop.z}},
                               {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"m_radius", 0.25f}}}}};
        std::string error;
        auto scene = Engine::SceneLoader::LoadDocument({{"objects", {ball}}}, "ball", error);
        ASSERT_TRUE(scene) << error;
        Engine::GameObject* object = game.GetWorld().Instantiate(*scene->roots.front());
        auto* body = object->GetComponent<Engine::Rigidbody>();
        // Without the frozen Z a ball would roll down the slope and away from the point where its
        // height is checked. The flags are joined as integers and cast back to the enum.
        body->SetConstraints(static_cast<Engine::RigidbodyConstraints>(
            static_cast<int>(Engine::RigidbodyConstraints::FreezePositionX) | static_cast<int>(Engine::RigidbodyConstraints::FreezePositionZ)));
        balls.push_back(body);
    }
    // Time enough for the balls to fall and come to rest.
    game.StepSeconds(2.0f);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const TrackPiece& piece = layout.PieceAt(drops[i].z);
        // On a slope the sphere touches the road uphill or downhill of its centre, a little higher.
        const float slope = (piece.HeightAt(drops[i].z + 0.05f) - piece.HeightAt(drops[i].z - 0.05f)) / 0.1f;
        // A sphere resting on a plane has its centre r x sqrt(1 + slope²) straight above the
        // surface: 0.25 on the flat, but about 0.28 at a slope of 0.5. The slope is the height
        // difference across 0.1 m around the ball.
        const float expected = layout.SurfaceAt(drops[i].z) + 0.25f * std::sqrt(1.0f + slope * slope);
        EXPECT_NEAR(balls[i]->GetTransform().Position().y, expected, 0.05f) << drops[i].where;
    }
}

/// What one object's render mesh holds, read in full.
struct MeshData {
    // The object's name tells the trees from the rest and, with the mesh's name, labels a failure.
    std::string object, name;
    std::vector<glm::vec3> vertices, normals;
    std::vector<Engine::Color> colors;
    // One list for each UV channel, in channel order, even where a channel is empty; the triangles
    // are kept by submesh in the same way.
    std::vector<std::vector<glm::vec4>> uvs;
    std::vector<std::vector<int>> triangles;
    Engine::Bounds bounds;
    // Compares the members with no tolerance, so both ways of building must give the very same
    // numbers.
    bool operator==(const MeshData&) const = default;
};

/// A track built with its render meshes deferred or not: whether every mesh still waited after the
/// first frame, each mesh's data (read after that), and the road collider's faces.
struct BuiltTrack {
    // Stays true if no mesh is found at all, so it means something only together with a check on
    // the number of meshes.
    bool allWaited = true;
    std::vector<MeshData> meshes;
    std::vector<glm::vec3> colliderVertices;
    std::vector<int> colliderTriangles;
};

BuiltTrack BuildTrack(bool deferMeshes)
{
    struct Restore {
        // The switch is static and would carry over into other tests. The destructor turns it off
        // on each way out, including the early return below, and runs after the world is
        // destroyed, because that is declared later.
        ~Restore() { TrackBuilder::DeferMeshes(false); }
    } restore;
    TrackBuilder::DeferMeshes(deferMeshes);
    GameWorld game;
    AddLevel(game, "Level", {{"m_segments", Segments(EveryKind())}, {"m_seed", 3}});
    BuiltTrack built;
    if (!game.LoadScene("Level")) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the empty result handed back.
        ADD_FAILURE() << "the level didn't load";
        return built;
    }
    game.Step();
    // Asks all meshes whether they still wait before any is read. In a single loop, reading a mesh
    // shared by two objects could build it before the second object is asked.
    for (Engine::GameObject* object : game.GetWorld().Objects()) {
        const auto* filter = object->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        built.allWaited = built.allWaited && filter->SharedMesh()->IsDeferred();
    }
    for (Engine::GameObject* object : game.GetWorld().Objects()) {
        const auto* filter = object->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const Engine::Mesh& mesh = *filter->SharedMesh();
        // The values follow the order of the fields; the two empty braces are the UVs and the
        // triangles, filled in by the loops below.
        MeshData data{object->Name(), mesh.Name(), mesh.Vertices(), mesh.Normals(), mesh.Colors(), {}, {}, mesh.Bounds()};
        for (int channel = 0; channel < Engine::Mesh::UvChannelCount; ++channel) data.uvs.push_back(mesh.UVs(channel));
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) data.triangles.push_back(mesh.GetTriangles(sub));
        built.meshes.push_back(std::move(data));
    }
    const auto& collider = game.Get<Engine::MeshCollider>("Road");
    built.colliderVertices = collider.Vertices();
    built.colliderTriangles = collider.Triangles();
    return built;
}

// With the render meshes deferred (runs that draw nothing) no mesh is built through the first frame,
// the collider is the same, and a mesh read later holds exactly what it holds when built at once,
// the trees' own sway offsets included.
TEST(TrackBuilderTest, DeferredRenderMeshesHoldTheSameDataWhenRead)
{
    const BuiltTrack eager = BuildTrack(false);
    const BuiltTrack deferred = BuildTrack(true);
    // One mesh built at once is enough for this, while the next line needs every mesh to be still
    // waiting.
    EXPECT_FALSE(eager.allWaited);
    EXPECT_TRUE(deferred.allWaited);
    EXPECT_EQ(deferred.colliderVertices, eager.colliderVertices);
    EXPECT_EQ(deferred.colliderTriangles, eager.colliderTriangles);
    ASSERT_EQ(deferred.meshes.size(), eager.meshes.size());
    // Keeps the comparison from passing on a level with hardly any meshes, where the waiting flag
    // would prove little.
    ASSERT_GT(eager.meshes.size(), 10u);
    for (std::size_t i = 0; i < eager.meshes.size(); ++i) {
        // Two empty meshes would compare equal, so the one built at once must hold something.
        EXPECT_FALSE(eager.meshes[i].vertices.empty()) << eager.meshes[i].object;
        EXPECT_TRUE(deferred.meshes[i] == eager.meshes[i]) << eager.meshes[i].object << " (" << eager.meshes[i].name << ")";
    }
    // The trees differ from one another by their offsets, so a tree given another's would show above.
    std::set<float> offsets;
    // The sway offset is read from the z of the fourth UV channel, at the tree's first vertex.
    for (const MeshData& mesh : eager.meshes)
        if (mesh.object == "Tree") offsets.insert(mesh.uvs[3].front().z);
    EXPECT_GT(offsets.size(), 5u);
}

TEST(TrackDressingTest, TheSameSeedGivesTheSameRoadsideKeptOffTheRoadAndTheWater)
{
    std::string error;
    const TrackLayout layout = *TrackLayout::Build(EveryKind(), {}, error);
    // Starts from empty outputs on each call, so the results differ by the seed alone.
    auto dress = [&](std::uint32_t seed) {
        TrackMeshBuilder mesh;
        std::vector<TreePlacement> trees;
        TrackGeometry::BuildDressing(layout, 4.0f, seed, mesh, trees);
        return std::make_pair(mesh.Positions(), trees);
    };
    const auto [first, firstTrees] = dress(7);
    const auto [again, againTrees] = dress(7);
    const auto [other, otherTrees] = dress(8);
    EXPECT_EQ(first, again);
    // The loop indexes both lists by the first one's size, so unequal lengths must stop the test
    // here.
    ASSERT_EQ(firstTrees.size(), againTrees.size());
    for (std::size_t i = 0; i < firstTrees.size(); ++i) {
        EXPECT_EQ(firstTrees[i].position, againTrees[i].position);
        EXPECT_EQ(firstTrees[i].swayOffset, againTrees[i].swayOffset);
    }
    EXPECT_NE(first, other);
    const TrackPiece& gap = layout.Pieces()[3];
    for (const TreePlacement& tree : firstTrees) {
        // The road is 4 wide, so it ends 2 from the centre line, and trees keep another 2.5 away
        // on either side: one at x -5 passes, one at 4.2 does not.
        EXPECT_GT(std::abs(tree.position.x), 2.0f + 2.5f) << "a tree on the road at z " << tree.position.z;
        // The gap runs from 24 to 28, so with a margin of 1 m no tree may stand between 23 and 29.
        EXPECT_FALSE(tree.position.z > gap.startZ - 1.0f && tree.position.z < gap.endZ + 1.0f) << "a tree in the water";
    }
}

TEST(TrackBuilderTest, ABadDescriptionFailsTheLevelNamingLevelAndSegmentAndBuildsNothing)
{
    struct Case {
        const char* what;
        nlohmann::json track;
        // The text expected right after the level's name in the error.
        const char* fault;
    };
    const nlohmann::json good = Segments(EveryKind());
    // Each copy of the good track is changed in a single place, so that its error can have one
    // cause only.
    nlohmann::json unknown = good, negative = good, zero = good, flatRamp = good, gapFirst = good, noFinish = good;
    unknown[1]["kind"] = "Loop";
    negative[2]["length"] = -3;
    zero[0]["length"] = 0;
    flatRamp[2]["height"] = 0;
    gapFirst[0]["kind"] = "Gap";
    // Takes off the Finish at index 6, which leaves the Straight at index 5 as the last segment.
    noFinish.erase(noFinish.size() - 1);
    const std::vector<Case> cases = {
        {"unknown kind", {{"m_segments", unknown}}, "segment 1 (\"Loop\"): unknown kind"},
        {"negative length", {{"m_segments", negative}}, "segment 2 (\"RampUp\"): length -3 must be greater than 0"},
        {"zero length", {{"m_segments", zero}}, "segment 0 (\"Straight\"): length 0 must be greater than 0"},
        {"ramp that does not rise", {{"m_segments", flatRamp}}, "segment 2 (\"RampUp\"): a ramp must rise"},
        {"gap at the start", {{"m_segments", gapFirst}}, "segment 0 (\"Gap\"): a gap needs road before and after it"},
        {"no finish", {{"m_segments", noFinish}}, "segment 5 (\"Straight\"): the last segment must be a Finish"},
        {"marker past the last segment",
         {{"m_segments", good}, {"m_markers", {{{"tag", "SecondPhase"}, {"segment", 7}}}}},
         "marker 0 (\"SecondPhase\"): segment 7 is beyond the end of the track (7 segments)"},
        {"marker beyond its segment's end",
         {{"m_segments", good}, {"m_markers", {{{"tag", "ThirdPhase"}, {"segment", 4}, {"at", 1.5}}}}},
         "marker 0 (\"ThirdPhase\"): at 1.5 is beyond the end of segment 4 (\"Landing\")"},
        {"unknown marker tag",
         {{"m_segments", good}, {"m_markers", {{{"tag", "Halfway"}, {"segment", 1}}}}},
         "marker 0 (\"Halfway\"): unknown tag"},
        {"no segments", {{"m_segments", nlohmann::json::array()}}, "the track has no segments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the level name can be used again and the errors are those
        // of this case alone.
        GameWorld game;
        AddLevel(game, "Level07", c.track);
        ASSERT_TRUE(game.LoadScene("Level07"));
        game.Step();
        const std::vector<std::string> errors = game.Errors();
        // One fault must give one error and no further ones from the rest of the level; it also
        // guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(errors[0].rfind("Track of level \"Level07\": " + std::string(c.fault), 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("the level is not built"), std::string::npos) << errors[0];
        EXPECT_FALSE(game.Object("Level07").ActiveSelf());
        // The component itself is still there to be asked, but its layout stays empty.
        EXPECT_FALSE(game.Get<TrackBuilder>("Track").Layout().has_value());
        for (const char* part : {"Road", "Ground", "FinishGate", "Dressing", "Tree", "SecondPhaseMarker", "DeadZone"})
            EXPECT_EQ(game.CountObjects(part), 0) << part;
        // The rider is a sibling of the track, so it is off only because the level object above
        // both was switched off.
        EXPECT_FALSE(game.Object("Rider").ActiveInHierarchy()) << "nothing else of the level runs";
    }
}

}  // namespace
}  // namespace Game::Testing
