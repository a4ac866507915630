// Meshes, built-in shapes, per-object mesh copies and world-space boxes: plain data, no GPU.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/HeadlessWorld.h"

#include <nlohmann/json.hpp>

namespace Engine::Testing {
namespace {

// Builds small meshes by hand, from a counting source, from built-in shapes and from scene
// documents, and checks the data and boxes that come back. Triangle and QuadSource supply the
// known geometry; a mesh that was deferred to a source reads it on first access, and the source's
// counter shows when and how often that happened. MeshFilter tests then follow a mesh from shared
// to per-object copy, and MeshRenderer tests follow its box into world space. Vectors that come
// out of arithmetic are compared here per component within a tolerance, since rotated boxes rarely
// land on exact floats.
void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Gives a mesh whose box is easy to work out: x runs from 0 to 1 and y from 0 to 2, so the centre
// is (0.5, 1, 0) and the size (1, 2, 0). The name matters too, as the log messages and the names
// of copies quote it.
std::shared_ptr<Mesh> Triangle()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Triangle");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    // Comes after the vertices because indices are checked against them, and because setting
    // triangles is what brings the bounds up to date.
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST(Mesh, TrianglesRecalculateTheBoundsAndRefuseBadIndices)
{
    HeadlessWorld world;
    auto mesh = Triangle();
    ExpectVec3Near(mesh->Bounds().center, {0.5f, 1, 0});
    ExpectVec3Near(mesh->Bounds().Size(), {1, 2, 0});

    // With three vertices the valid indices are 0 to 2, so 3 is the first one too high. The next
    // calls try an incomplete triangle and a negative index. A refused call returns false, logs
    // its reason and keeps the old list.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_FALSE(mesh->SetTriangles({0, -1, 2}));
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2})) << "refused lists change nothing";
    EXPECT_EQ(world.Log().Texts(), (std::vector<std::string>{
                                       "Mesh \"Triangle\": triangle index 3 is outside the 3 vertices",
                                       "Mesh \"Triangle\": 2 triangle indices are not a whole number of triangles",
                                       "Mesh \"Triangle\": triangle index -1 is outside the 3 vertices",
                                   }));
}

TEST(Mesh, SubMeshesKeepTheirOwnIndices)
{
    auto mesh = Triangle();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // Index 3 needs the fourth vertex set just above. Naming sub-mesh 2 on a mesh with one
    // sub-mesh grows the count to 3 and leaves sub-mesh 1 empty.
    ASSERT_TRUE(mesh->SetTriangles({1, 3, 2}, 2));
    EXPECT_EQ(mesh->SubMeshCount(), 3);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    // The joined list runs in sub-mesh order, and the empty one adds nothing.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
    // A sub-mesh that doesn't exist reads as an empty list, the same as one without triangles.
    EXPECT_TRUE(mesh->GetTriangles(7).empty());
    // Shrinking drops the triangles of the sub-meshes cut off, so {1, 3, 2} is gone for good.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2}));
}

TEST(Mesh, UvChannelsHoldFourComponentsEach)
{
    auto mesh = Triangle();
    // Starts with a leftover entry, so a read that left the list alone would be noticed.
    std::vector<glm::vec4> out{{9, 9, 9, 9}};
    mesh->GetUVs(3, out);
    EXPECT_TRUE(out.empty()) << "an unset channel reads as an empty list";

    mesh->SetUVs(3, std::vector<glm::vec4>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    mesh->SetUVs(0, std::vector<glm::vec2>{{0.5f, 0.25f}, {1, 1}, {0, 0}});
    mesh->GetUVs(3, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], glm::vec4(5, 6, 7, 8));
    EXPECT_EQ(mesh->UVs(0)[0], glm::vec4(0.5f, 0.25f, 0, 0)) << "two components are widened with zeros";
    EXPECT_TRUE(mesh->UVs(1).empty());

    const auto before = mesh->Version();
    mesh->SetUVs(3, std::vector<glm::vec4>{});
    EXPECT_TRUE(mesh->UVs(3).empty());
    // Emptying a channel is a change like any other and must move the version.
    EXPECT_NE(mesh->Version(), before);
}

TEST(Mesh, CopyIsDeepAndRecalculatedBoundsFollowTheVertices)
{
    auto mesh = Triangle();
    mesh->SetUVs(3, std::vector<glm::vec4>(3, glm::vec4(1)));
    Mesh copy(*mesh);
    std::vector<glm::vec4> uvs = copy.UVs(3);
    uvs[0].z = 7;
    copy.SetUVs(3, uvs);
    // Setting vertices alone leaves the box stale. It still measures (1, 2, 0) until
    // RecalculateBounds makes it span -2 to 2, which is 4 on each axis.
    copy.SetVertices({{-2, -2, -2}, {2, 2, 2}, {0, 0, 0}});
    EXPECT_EQ(mesh->UVs(3)[0].z, 1.0f);
    ExpectVec3Near(copy.Bounds().Size(), {1, 2, 0});  // bounds stay until recalculated
    copy.RecalculateBounds();
    ExpectVec3Near(copy.Bounds().Size(), {4, 4, 4});
    ExpectVec3Near(mesh->Bounds().Size(), {1, 2, 0});

    copy.Clear();
    copy.RecalculateBounds();
    EXPECT_EQ(copy.Bounds(), Bounds()) << "an empty mesh has the empty box at the origin";
}

/// A source holding a two-sub-mesh quad with normals, colours and UVs, counting its reads.
class QuadSource final : public MeshSource {
public:
    std::shared_ptr<const Mesh> Read() const override
    {
        // Counted before the failure check, so failed attempts show up in the counter as well. The
        // counter is mutable because Read is const.
        ++reads;
        if (fails) return nullptr;
        auto mesh = std::make_shared<Mesh>();
        // The last vertex lies at z = 2, which gives the box a depth that a flat quad wouldn't
        // have: its far corner is (1, 1, 2).
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}});
        mesh->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, 1)));
        mesh->SetColors(std::vector<Color>(4, Color(1, 0, 0, 1)));
        mesh->SetUVs(1, std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles({0, 1, 2}, 0);
        mesh->SetTriangles({0, 2, 3}, 1);
        return mesh;
    }
    mutable int reads = 0;
    bool fails = false;
};

TEST(Mesh, DeferredDataIsReadOnceByWhicheverAccessComesFirst)
{
    // Each way of looking at or changing a mesh, and what it must then see of the source's quad.
    const std::pair<const char*, void (*)(Mesh&)> accesses[] = {
        {"Vertices", [](Mesh& m) { EXPECT_EQ(m.Vertices().back(), glm::vec3(0, 1, 2)); }},
        {"VertexCount", [](Mesh& m) { EXPECT_EQ(m.VertexCount(), 4); }},
        {"Normals", [](Mesh& m) { EXPECT_EQ(m.Normals().size(), 4u); }},
        {"Colors", [](Mesh& m) { EXPECT_EQ(m.Colors(), std::vector<Color>(4, Color(1, 0, 0, 1))); }},
        {"UVs", [](Mesh& m) {
             ASSERT_EQ(m.UVs(1).size(), 4u);
             EXPECT_EQ(m.UVs(1)[2], glm::vec4(1, 1, 0, 0));
         }},
        {"SubMeshCount", [](Mesh& m) { EXPECT_EQ(m.SubMeshCount(), 2); }},
        {"GetTriangles", [](Mesh& m) { EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 2, 3})); }},
        {"Triangles", [](Mesh& m) { EXPECT_EQ(m.Triangles().size(), 6u); }},
        {"Bounds", [](Mesh& m) { EXPECT_EQ(m.Bounds().Max(), glm::vec3(1, 1, 2)); }},
        {"Version", [](Mesh& m) { EXPECT_GT(m.Version(), 0u); }},
        {"SetVertices keeps the rest", [](Mesh& m) {
             // The source has to be read before the new vertices go in. Otherwise a later read
             // would overwrite them, or the triangles and normals would be lost.
             m.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
             EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 2, 3}));
             EXPECT_EQ(m.Normals().size(), 4u);
         }},
        {"SetTriangles checks against the read vertices", [](Mesh& m) { EXPECT_TRUE(m.SetTriangles({3, 2, 1}, 0)); }},
        {"SetBounds is not undone by the read", [](Mesh& m) {
             // The source's own box is centred on (0.5, 0.5, 1). A read that came after this call
             // would put that centre back in place of 5.
             m.SetBounds(Bounds(glm::vec3(5), glm::vec3(1)));
             EXPECT_EQ(m.Bounds().center, glm::vec3(5));
             EXPECT_EQ(m.VertexCount(), 4);
         }},
        {"RecalculateNormals", [](Mesh& m) {
             m.RecalculateNormals();
             EXPECT_EQ(m.Normals().size(), 4u);
         }},
    };
    // Gives each access a fresh mesh and source and runs it twice. The first run must trigger the
    // read and end the deferral; the second must find the data already there, so the counter stays
    // at 1.
    for (const auto& [what, access] : accesses) {
        SCOPED_TRACE(what);
        auto source = std::make_shared<QuadSource>();
        Mesh mesh;
        mesh.SetName("Quad");
        mesh.DeferTo(source);
        EXPECT_TRUE(mesh.IsDeferred());
        EXPECT_EQ(mesh.Name(), "Quad") << "the name needs no read";
        EXPECT_EQ(source->reads, 0);
        access(mesh);
        EXPECT_FALSE(mesh.IsDeferred());
        access(mesh);
        EXPECT_EQ(source->reads, 1);
    }
}

TEST(Mesh, CopiesOfADeferredMeshShareItsSourceAndClearNeedsNoRead)
{
    HeadlessWorld world;
    auto source = std::make_shared<QuadSource>();
    auto shared = std::make_shared<Mesh>();
    shared->SetName("Quad");
    shared->DeferTo(source);
    auto* filter = world.Create("Part")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    const std::shared_ptr<Mesh> own = filter->GetMesh();
    EXPECT_EQ(own->Name(), "Quad Instance");
    // Copying must not force a read. The copy keeps a link to the same source, and reading it
    // later leaves the original still waiting, so the two meshes together account for two reads.
    EXPECT_EQ(source->reads, 0) << "a copy waits like its original";
    EXPECT_EQ(own->VertexCount(), 4);
    EXPECT_TRUE(shared->IsDeferred());
    EXPECT_EQ(shared->GetTriangles(0), (std::vector<int>{0, 1, 2}));

    Mesh cleared;
    cleared.DeferTo(source);
    // Clear removes the pending source as well; if it stayed, the vertex count below would trigger
    // a read and come out as 4.
    cleared.Clear();
    EXPECT_EQ(cleared.VertexCount(), 0);
    EXPECT_EQ(source->reads, 2) << "Clear dropped the source unread";

    auto failing = std::make_shared<QuadSource>();
    failing->fails = true;
    Mesh unreadable;
    unreadable.DeferTo(failing);
    EXPECT_EQ(unreadable.VertexCount(), 0) << "a source that can't be read leaves the mesh empty";
    // The failed mesh has the shape of an empty one: no vertices and one sub-mesh.
    EXPECT_EQ(unreadable.SubMeshCount(), 1);
    EXPECT_EQ(unreadable.VertexCount(), 0);
    EXPECT_EQ(failing->reads, 1) << "and isn't asked again";
}

// A change to a waiting mesh waits with it, in order, and is applied to what the source gives; on a
// mesh that holds its data it is applied at once.
TEST(Mesh, ChangesToADeferredMeshWaitForItsReadInOrder)
{
    // Returns a change that holds its own copy of dy, because a waiting mesh may run it long after
    // this call has ended.
    const auto lift = [](float dy) {
        return [dy](Mesh& m) {
            std::vector<glm::vec3> vertices = m.Vertices();
            for (glm::vec3& v : vertices) v.y += dy;
            m.SetVertices(std::move(vertices));
        };
    };
    // Sizes its list by the vertex count at the time it runs. When deferred it must therefore run
    // after the source's data is in place, or it would set no colours.
    const auto colour = [](Mesh& m) { m.SetColors(std::vector<Color>(static_cast<std::size_t>(m.VertexCount()), Color(0, 0, 1, 1))); };

    auto source = std::make_shared<QuadSource>();
    Mesh eager;
    eager.DeferTo(source);
    // Called for its side effect: it makes the mesh read the source, so the changes below are
    // applied at once and give the result to compare with.
    eager.VertexCount();
    eager.Modify(lift(1.0f));
    eager.Modify(colour);
    EXPECT_FALSE(eager.IsDeferred());

    Mesh waiting;
    waiting.SetName("Quad");
    waiting.DeferTo(source);
    waiting.Modify(lift(1.0f));
    waiting.Modify(colour);
    // Taken while both changes are still pending, so the copy must carry them along with the
    // source and apply them to its own data.
    const Mesh copy(waiting);
    EXPECT_TRUE(waiting.IsDeferred());
    EXPECT_EQ(source->reads, 1) << "only the eager mesh was read";
    EXPECT_EQ(waiting.Name(), "Quad");
    // The list type is spelled out because one pointer is to a const mesh and the other isn't, so
    // it couldn't be deduced.
    for (const Mesh* m : std::initializer_list<const Mesh*>{&waiting, &copy}) {
        EXPECT_EQ(m->Vertices(), eager.Vertices());
        EXPECT_EQ(m->Colors(), eager.Colors());
        EXPECT_EQ(m->GetTriangles(1), eager.GetTriangles(1));
        EXPECT_EQ(m->UVs(1), eager.UVs(1));
    }
    // The source has (0, 1, 2) here, and one lift by 1 makes it (0, 2, 2). A lift applied twice
    // would give y = 3.
    EXPECT_EQ(waiting.Vertices()[3], glm::vec3(0, 2, 2));
    // One read for the eager mesh, one for the waiting mesh and one for the copy.
    EXPECT_EQ(source->reads, 3) << "the copy read the shared source once for itself";

    auto failing = std::make_shared<QuadSource>();
    failing->fails = true;
    Mesh unreadable;
    unreadable.DeferTo(failing);
    unreadable.Modify(colour);
    EXPECT_EQ(unreadable.VertexCount(), 0) << "a change to a mesh whose source fails leaves it empty";
}

TEST(Primitives, ShapesHaveTheirDocumentedSizesAndOutwardNormals)
{
    // shape, size of the box around it
    const struct {
        PrimitiveType type;
        glm::vec3 size;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Primitives::Name(c.type));
        auto mesh = Primitives::CreateMesh(c.type);
        ExpectVec3Near(mesh->Bounds().center, {0, 0, 0});
        ExpectVec3Near(mesh->Bounds().Size(), c.size, 1e-3f);
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        ASSERT_EQ(mesh->UVs(0).size(), mesh->Vertices().size());
        // Every triangle winds clockwise seen from outside: its (b - a) x (c - a) agrees with the normals.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->GetTriangles(0);
        // Without this check a shape with no triangles would pass, since the loop would find
        // nothing wrong.
        ASSERT_FALSE(t.empty());
        int wrong = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]), d = static_cast<std::size_t>(t[i + 2]);
            const glm::vec3 face = glm::cross(v[b] - v[a], v[d] - v[a]);
            // Triangles with almost no area are skipped, as their cross product has no usable
            // direction. For the others the sum of the three corner normals stands for the outward
            // side, and a dot product of zero or less means the winding is reversed.
            if (glm::length(face) > 1e-6f && glm::dot(face, n[a] + n[b] + n[d]) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(Primitives::CreateMesh(PrimitiveType::Quad)->Normals()[0], glm::vec3(0, 0, -1)) << "the quad faces -Z";
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Cube), Primitives::SharedMesh(PrimitiveType::Cube));
}

TEST(MeshFilter, GetMeshGivesTheObjectItsOwnCopyOnce)
{
    HeadlessWorld world;
    auto shared = Triangle();
    auto* a = world.Create("A")->AddComponent<MeshFilter>();
    auto* b = world.Create("B")->AddComponent<MeshFilter>();
    a->SetSharedMesh(shared);
    b->SetSharedMesh(shared);

    auto own = a->GetMesh();
    EXPECT_NE(own, shared);
    // The first GetMesh swaps the copy in, so later calls must recognise it and not copy the copy.
    EXPECT_EQ(a->GetMesh(), own) << "later calls return the same copy";
    EXPECT_EQ(a->SharedMesh(), own) << "the copy replaces the shared mesh on this object";
    EXPECT_EQ(own->Name(), "Triangle Instance");
    std::vector<glm::vec4> uvs(3, glm::vec4(0, 0, 42, 0));
    own->SetUVs(3, uvs);
    EXPECT_TRUE(shared->UVs(3).empty()) << "the shared mesh is untouched";
    EXPECT_EQ(b->SharedMesh(), shared);

    // Assigning a mesh ends the ownership of the earlier copy, so the next GetMesh has to copy
    // again and can't hand out the shared one.
    a->SetSharedMesh(shared);
    EXPECT_NE(a->GetMesh(), shared) << "a new shared mesh is copied again";
}

TEST(MeshFilter, EditorAndTemplatesUseTheSharedMesh)
{
    HeadlessWorld world;
    auto shared = Triangle();
    auto* filter = world.Create()->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    // The platform is static state that later tests would see, so it is set back right after the
    // check. An EXPECT that fails doesn't leave the test, so that line is still reached.
    Application::SetPlatform(RuntimePlatform::Editor);
    EXPECT_EQ(filter->GetMesh(), shared);
    Application::SetPlatform(RuntimePlatform::Desktop);

    GameObject prefabRoot("Template");
    // A template object's components are never run; its mesh stays shared.
    auto* templateFilter = prefabRoot.AddComponent<MeshFilter>();
    templateFilter->SetSharedMesh(shared);
    EXPECT_EQ(templateFilter->GetMesh(), shared);
    EXPECT_EQ(world.Create()->AddComponent<MeshFilter>()->GetMesh(), nullptr) << "no mesh, nothing to copy";
}

TEST(MeshRenderer, WorldBoxFollowsPositionRotationAndScale)
{
    HeadlessWorld world;
    GameObject* parent = world.Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    GameObject* object = Primitives::CreatePrimitive(world.GetWorld(), PrimitiveType::Cube, parent);
    object->GetTransform().SetLocalPosition({0, 1, 0});
    object->GetTransform().SetLocalScale({2, 1, 4});
    auto* renderer = object->GetComponent<MeshRenderer>();
    // The parent's (10, 0, 0) and the local (0, 1, 0) add up to the centre, and the unit cube
    // takes the size of the scale.
    ExpectVec3Near(renderer->Bounds().center, {10, 1, 0});
    ExpectVec3Near(renderer->Bounds().Size(), {2, 1, 4});

    object->GetTransform().SetLocalEulerAngles({0, 90, 0});
    ExpectVec3Near(renderer->Bounds().Size(), {4, 1, 2});  // a quarter turn swaps x and z
    object->GetTransform().SetLocalEulerAngles({0, 45, 0});
    // The box has half sizes 1 and 2 in x and z. Turned by 45 degrees it reaches (1 + 2) x cos 45
    // = 2.12 to either side, so the full width is 3 x sqrt(2), about 4.24, on both axes.
    const float diagonal = 3.0f * std::sqrt(2.0f);
    ExpectVec3Near(renderer->Bounds().Size(), {diagonal, 1, diagonal});

    GameObject* bare = world.Create("Bare");
    bare->GetTransform().SetPosition({1, 2, 3});
    auto* lonely = bare->AddComponent<MeshRenderer>();
    EXPECT_EQ(lonely->Bounds(), Bounds({1, 2, 3}, {0, 0, 0})) << "no mesh: an empty box where the object is";
}

TEST(MeshRenderer, BoundsUnionAndTransformHandleFlatBoxes)
{
    Bounds flat({0, 0, 0}, {2, 0, 2});
    EXPECT_GT(glm::dot(flat.Size(), flat.Size()), 0.0f);
    Bounds other({3, 1, 0}, {2, 2, 2});
    // The flat box spans (-1, 0, -1) to (1, 0, 1) and the other one (2, 0, -1) to (4, 2, 1). The
    // union takes the lower and upper limits per axis, and the zero height must not make the flat
    // box count as empty.
    flat.Encapsulate(other);
    ExpectVec3Near(flat.Min(), {-1, 0, -1});
    ExpectVec3Near(flat.Max(), {4, 2, 1});
    EXPECT_TRUE(flat.Contains({4, 2, 1}));
    EXPECT_FALSE(flat.Contains({4.1f, 2, 1}));
    // This box starts at x = 4, exactly where the union ends, so touching counts as intersecting,
    // just as Contains accepts the corner itself. The next box starts at 5.5 and misses.
    EXPECT_TRUE(flat.Intersects(Bounds({5, 1, 0}, {2, 2, 2})));
    EXPECT_FALSE(flat.Intersects(Bounds({6, 1, 0}, {1, 1, 1})));
}

TEST(RenderScene, ScenesAuthorMeshesRenderersAndCameras)
{
    HeadlessWorld world;
    // The documents name component types as text, so the render types are registered before the
    // first one is loaded.
    RegisterRenderTypes();
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "clearFlags": "SolidColor",
             "backgroundColor": [1, 0, 0, 1]}]},
        {"name": "Box", "components": [
            {"type": "MeshFilter", "mesh": {"primitive": "Capsule"}},
            {"type": "MeshRenderer", "materials": [null]}]}
    ]})");
    std::string error;
    auto scene = SceneLoader::LoadDocument(document, "scenes/Test.json", error);
    ASSERT_TRUE(scene) << error;
    // Root objects keep the order of the document: the camera comes first and the box second.
    const Camera* camera = scene->roots[0]->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_EQ(camera->NearClipPlane(), 0.5f);
    EXPECT_EQ(camera->FarClipPlane(), 1000.0f) << "unset fields keep their defaults";
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->BackgroundColor(), Color(1, 0, 0, 1));
    const GameObject* box = scene->roots[1];
    // Pointer equality: naming a primitive in a scene gives the shared built-in mesh and doesn't
    // build a new one.
    EXPECT_EQ(box->GetComponent<MeshFilter>()->SharedMesh(), Primitives::SharedMesh(PrimitiveType::Capsule));
    // A null material still takes up its slot, so the list has one entry and is not empty.
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->SharedMaterials().size(), 1u);

    const auto bad = nlohmann::json::parse(R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshFilter", "mesh": {"primitive": "Teapot"}}]}]})");
    EXPECT_FALSE(SceneLoader::LoadDocument(bad, "scenes/Bad.json", error));
    // The message has to name both the value that was refused and the field it was in; the rest of
    // the wording is left open.
    EXPECT_NE(error.find("Teapot"), std::string::npos) << error;
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
}

}  // namespace
}  // namespace Engine::Testing
