// glTF models read into engine meshes, materials and node trees, on small files each test writes, and
// their use from scene files.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/GltfModel.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

using nlohmann::json;

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Missing bytes at the end
// count as zero and their digits become '='. The single byte 77 gives digits 19 and 16, so "TQ==".
// Empty input gives an empty string.
std::string Base64(const std::vector<unsigned char>& data)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned v = (data[i] << 16u) | ((i + 1 < data.size() ? data[i + 1] : 0u) << 8u) | (i + 2 < data.size() ? data[i + 2] : 0u);
        out += table[(v >> 18u) & 63u];
        out += table[(v >> 12u) & 63u];
        out += i + 1 < data.size() ? table[(v >> 6u) & 63u] : '=';
        out += i + 2 < data.size() ? table[v & 63u] : '=';
    }
    return out;
}

/// A glTF document under construction: buffer bytes and the accessors over them.
class GltfFixture {
public:
    // Starts with one scene whose node list is empty; Node() fills it. The extra braces matter:
    // nlohmann turns a list of name and value pairs into an object, so one more level is needed to
    // get an array holding that object.
    GltfFixture() { doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", json::array()}}}}}; }

    // Appends the values to the buffer with a view and an accessor of their own, and returns the
    // accessor's index for use in a primitive. T has to match componentType, as nothing here
    // compares them.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, const char* type, bool normalized = false)
    {
        while (bytes.size() % 4) bytes.push_back(0);
        // The padding loop has brought the start to a multiple of four, which glTF requires for
        // float data. Three 16-bit indices take 6 bytes, so two zeros precede whatever follows
        // them.
        const std::size_t offset = bytes.size();
        bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        // Components per element: 12 floats as VEC4 make a count of 3, as do 9 floats as VEC3.
        // Everything but SCALAR and VEC4 is taken as three wide.
        const int width = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC4" ? 4 : 3;
        json accessor = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
                         {"count", values.size() / static_cast<std::size_t>(width)}, {"type", type}};
        if (normalized) accessor["normalized"] = true;
        doc["accessors"].push_back(accessor);
        return static_cast<int>(doc["accessors"].size()) - 1;
    }

    /// One triangle in the XY plane, counter-clockwise seen from +Z, with normals toward +Z.
    json Triangle(const std::vector<float>& positions = {0, 0, 0, 1, 0, 0, 0, 1, 0})
    {
        // Braced lists are evaluated left to right, so the accessors are added as positions,
        // normals, indices. In a new fixture these are 0, 1 and 2, and the fault cases further
        // down edit them by those numbers. The normals and indices are fixed, so positions should
        // hold three vertices.
        return {{"attributes", {{"POSITION", Accessor(positions, 5126, "VEC3")},
                                {"NORMAL", Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3")}}},
                {"indices", Accessor(std::vector<std::uint16_t>{0, 1, 2}, 5123, "SCALAR")}};
    }

    // Returns the mesh's index, to be put in a node's "mesh" entry.
    int Mesh(const std::string& name, std::vector<json> primitives)
    {
        doc["meshes"].push_back({{"name", name}, {"primitives", primitives}});
        return static_cast<int>(doc["meshes"].size()) - 1;
    }

    // Adds a node under an earlier one, or to the scene's roots when parent is negative. The
    // parent must be an index returned by a previous call, so parents come before their children
    // in the document.
    int Node(json node, int parent = -1)
    {
        doc["nodes"].push_back(node);
        const int index = static_cast<int>(doc["nodes"].size()) - 1;
        if (parent < 0) doc["scenes"][0]["nodes"].push_back(index);
        else doc["nodes"][static_cast<std::size_t>(parent)]["children"].push_back(index);
        return index;
    }

    /// Writes the .gltf with its buffer embedded as base64, or beside it as `<name>.bin`.
    void Write(const std::filesystem::path& path, bool embedded = true)
    {
        // Works on a copy so that doc never gains a buffer entry and one fixture can be written
        // again in the other form, as the last test does.
        json out = doc;
        std::string uri;
        if (embedded) uri = "data:application/octet-stream;base64," + Base64(bytes);
        else {
            // The name is relative to the .gltf: models/Bike.gltf refers to Bike.bin, which is
            // written into the same folder.
            uri = path.stem().string() + ".bin";
            std::ofstream bin(path.parent_path() / uri, std::ios::binary);
            bin.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        out["buffers"] = json::array({{{"byteLength", bytes.size()}, {"uri", uri}}});
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test loads it.
        std::ofstream(path) << out.dump();
    }

    json doc;
    std::vector<unsigned char> bytes;
};

/// Expects two reads of one file to hold the same model: nodes, materials and every mesh's data.
void ExpectSameModel(const GltfModel& a, const GltfModel& b)
{
    // ASSERT leaves this function when the counts differ, which keeps the loop from indexing past
    // the shorter list. The caller carries on.
    ASSERT_EQ(a.Nodes().size(), b.Nodes().size());
    for (std::size_t i = 0; i < a.Nodes().size(); ++i) {
        const GltfModel::Node &x = a.Nodes()[i], &y = b.Nodes()[i];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.children, y.children);
        EXPECT_EQ(x.translation, y.translation);
        // Compared exactly, without a tolerance: both reads start from the same numbers and must
        // arrive at the same floats.
        EXPECT_EQ(x.rotation, y.rotation);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.mesh, y.mesh);
    }
    EXPECT_EQ(a.Roots(), b.Roots());
    ASSERT_EQ(a.Materials().size(), b.Materials().size());
    for (std::size_t i = 0; i < a.Materials().size(); ++i) {
        EXPECT_EQ(a.Materials()[i]->Name(), b.Materials()[i]->Name());
        EXPECT_EQ(a.Materials()[i]->GetColor("_Color"), b.Materials()[i]->GetColor("_Color"));
    }
    ASSERT_EQ(a.Meshes().size(), b.Meshes().size());
    for (std::size_t i = 0; i < a.Meshes().size(); ++i) {
        const Mesh &x = *a.Meshes()[i].mesh, &y = *b.Meshes()[i].mesh;
        SCOPED_TRACE(x.Name());
        EXPECT_EQ(x.Name(), y.Name());
        // For a model read with deferred geometry, asking for the data is what brings it in from
        // the buffer, so this comparison also exercises the late read.
        EXPECT_EQ(x.Vertices(), y.Vertices());
        EXPECT_EQ(x.Normals(), y.Normals());
        EXPECT_EQ(x.Colors(), y.Colors());
        ASSERT_EQ(x.SubMeshCount(), y.SubMeshCount());
        for (int s = 0; s < x.SubMeshCount(); ++s) EXPECT_EQ(x.GetTriangles(s), y.GetTriangles(s));
        EXPECT_EQ(x.Bounds().center, y.Bounds().center);
        EXPECT_EQ(x.Bounds().extents, y.Bounds().extents);
        ASSERT_EQ(a.Meshes()[i].materials.size(), b.Meshes()[i].materials.size());
        for (std::size_t m = 0; m < a.Meshes()[i].materials.size(); ++m) {
            const auto &p = a.Meshes()[i].materials[m], &q = b.Meshes()[i].materials[m];
            // A primitive without a material has a null entry. Putting "none" in its place lets
            // two nulls match and a null against a named material fail without being dereferenced.
            EXPECT_EQ(p ? p->Name() : "none", q ? q->Name() : "none");
        }
    }
}

// True as soon as one mesh has its geometry in memory. A model without meshes gives false, so a
// test relying on false must also check that there are meshes.
bool AnyMeshRead(const GltfModel& model)
{
    for (const auto& mesh : model.Meshes())
        if (!mesh.mesh->IsDeferred()) return true;
    return false;
}

// Gives each test an empty content folder of its own and a cleared model cache. Tests write files
// under models/ through Path() and load them by the name relative to that folder. The deferral
// switch and the cache are static, so they outlive a test and are reset around it.
class GltfModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRenderTypes();
        // Has to come before the content path moves to the temporary folder, which holds only what
        // the tests write.
        Material::Default();  // the Standard shader is read from the source tree's content
        std::filesystem::create_directories(m_content / "models");
        Application::SetContentPath(m_content.string());
        // Tests reuse names such as models/Bike.gltf, so a model kept from an earlier test would
        // be returned instead of the new file.
        GltfModel::ClearCache();
    }
    void TearDown() override
    {
        // Tests may end with deferral on, and a failed ASSERT can leave one halfway; TearDown
        // still runs then, so the next test starts with whole reads.
        GltfModel::DeferGeometry(false);
        GltfModel::ClearCache();
    }

    std::filesystem::path Path(const std::string& relative) const { return m_content / relative; }

    HeadlessWorld m_world;
    TempFolder m_temp{"gltf"};
    // Refers into m_temp, so it must stay declared after it: members are initialised in order of
    // declaration.
    const std::filesystem::path& m_content = m_temp.Path();
};

TEST_F(GltfModelTest, ReadsMeshesMaterialsAndTheNodeTreeMirroredIntoEngineAxes)
{
    // Both ways of storing the buffer have to give the same model, so every check runs for each.
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "buffer embedded as base64" : "buffer in a .bin file");
        GltfFixture f;
        f.doc["materials"] = {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.21404, 1.0}}}}}};
        // The third vertex has z = 3, so a mirror along the wrong axis would show in the vertices
        // and the bounds.
        json coloured = f.Triangle({0, 0, 0, 2, 0, 0, 0, 1, 3});
        coloured["attributes"]["COLOR_0"] = f.Accessor(std::vector<float>{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f}, 5126, "VEC4");
        coloured["material"] = 0;
        // Two primitives, only the first with colours and a material, to show how one mesh joins
        // unlike parts.
        const int frameMesh = f.Mesh("FrameMesh", {coloured, f.Triangle()});
        // Half a turn about +Y in glTF's axes: (x, y, z, w) = (0, 1, 0, 0); a quarter about +Z for the wheel.
        const int root = f.Node({{"name", "Frame"}, {"mesh", frameMesh}, {"translation", {1, 2, 3}}, {"rotation", {0, 0.70710678, 0, 0.70710678}}});
        f.Node({{"name", "Wheel"}, {"scale", {2, 2, 2}}, {"rotation", {0, 0, 0.70710678, 0.70710678}}}, root);
        f.Write(Path("models/Bike.gltf"), embedded);
        // The second pass writes the same path; without this, Load would return the first pass's
        // model and the .bin would go unread.
        GltfModel::ClearCache();

        std::string error;
        const auto model = GltfModel::Load("models/Bike.gltf", error);
        ASSERT_TRUE(model) << error;
        ASSERT_EQ(model->Nodes().size(), 2u);
        const GltfModel::Node& frame = model->Nodes()[0];
        const GltfModel::Node& wheel = model->Nodes()[1];
        EXPECT_EQ(frame.name, "Frame");
        EXPECT_EQ(frame.parent, -1);
        EXPECT_EQ(frame.children, std::vector<int>{1});
        EXPECT_EQ(wheel.parent, 0);
        EXPECT_EQ(model->Roots(), std::vector<int>{0});
        EXPECT_EQ(frame.translation, glm::vec3(-1, 2, 3)) << "X is mirrored";
        // A turn about Y or Z reverses with the mirror; one about X would not.
        EXPECT_NEAR(frame.rotation.y, -0.70710678f, 1e-5f);
        // Both nodes make a quarter turn: a quaternion holds the sine of half the angle, and the
        // sine of 45 degrees is 0.7071.
        EXPECT_NEAR(wheel.rotation.z, -0.70710678f, 1e-5f);
        EXPECT_EQ(wheel.scale, glm::vec3(2));
        EXPECT_EQ(wheel.mesh, -1);

        // Looked up by the node's name, not the mesh's; the two differ here so that a mix-up
        // fails.
        const std::shared_ptr<Mesh> mesh = model->NodeMesh("Frame");
        EXPECT_EQ(mesh->Name(), "FrameMesh");
        ASSERT_EQ(mesh->SubMeshCount(), 2) << "one sub-mesh per primitive";
        EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2})) << "the winding is kept: the mirror makes it clockwise";
        // The primitives share one vertex list. The second one's vertices follow the first's
        // three, so its indices 0, 1, 2 become 3, 4, 5.
        EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(mesh->Vertices()[1], glm::vec3(-2, 0, 0));
        EXPECT_EQ(mesh->Vertices()[2], glm::vec3(0, 1, 3));
        // The normal comes from the file as given, even though this triangle is tilted by its z =
        // 3 corner and a computed normal would differ.
        EXPECT_EQ(mesh->Normals()[0], glm::vec3(0, 0, 1));
        EXPECT_EQ(mesh->Bounds().Min(), glm::vec3(-2, 0, 0));
        // One coloured primitive gives the whole mesh colours, 3 + 3 = 6 of them. Entry 4 belongs
        // to the uncoloured triangle.
        ASSERT_EQ(mesh->Colors().size(), 6u) << "primitives without colours are white";
        EXPECT_EQ(mesh->Colors()[0], Color(1, 0, 0, 1));
        EXPECT_NEAR(mesh->Colors()[2].a, 0.5f, 1e-6f);
        EXPECT_EQ(mesh->Colors()[4], Color(1, 1, 1, 1));

        const std::shared_ptr<Material> red = model->NodeMaterial("Frame");
        // The same object, not an equal copy: a change to the material shows wherever the model
        // uses it.
        EXPECT_EQ(red, model->FindMaterial("Red"));
        EXPECT_EQ(red->GetShader(), Material::Default()->GetShader());
        const Color colour = red->GetColor("_Color");
        EXPECT_NEAR(colour.r, 1.0f, 1e-4f);
        // The file's factors are linear and the engine's colour is sRGB: 1.055 * 0.21404^(1/2.4) -
        // 0.055 is about 0.5. Zero and one stay as they are.
        EXPECT_NEAR(colour.b, 0.5f, 2e-3f) << "linear 0.214 shows as 0.5 on screen";
        EXPECT_EQ(model, GltfModel::Load("models/Bike.gltf", error)) << "read once, then shared";
    }
}

TEST_F(GltfModelTest, PrimitivesWithoutNormalsOrIndicesAndWithByteIndicesAreRead)
{
    GltfFixture f;
    // No indices: every three vertices are a triangle. No normals: they are computed.
    json plain = {{"attributes", {{"POSITION", f.Accessor(std::vector<float>{0, 0, 0, 0, 1, 0, 1, 0, 0}, 5126, "VEC3")}}}};
    // Both primitives name the same position accessor, yet each gets its own three vertices in the
    // mesh.
    json bytes = plain;
    bytes["indices"] = f.Accessor(std::vector<std::uint8_t>{2, 1, 0, 0}, 5121, "SCALAR");
    // Four bytes were stored but only three are indices, so the count that Accessor() worked out
    // is cut back to 3.
    f.doc["accessors"].back()["count"] = 3;
    f.Node({{"name", "A"}, {"mesh", f.Mesh("A", {plain, bytes})}});
    f.Write(Path("models/A.gltf"));

    std::string error;
    const auto model = GltfModel::Load("models/A.gltf", error);
    ASSERT_TRUE(model) << error;
    const auto mesh = model->NodeMesh("A");
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    // The byte indices 2, 1, 0 are moved past the first primitive's three vertices and keep their
    // order.
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{5, 4, 3}));
    ASSERT_EQ(mesh->Normals().size(), 6u);
    // Only the plane is checked here, so either direction along Z passes.
    EXPECT_NEAR(std::abs(mesh->Normals()[0].z), 1.0f, 1e-5f) << "a computed normal stands on the triangle's plane";
    // With no colours in any primitive the list stays empty instead of being filled with white.
    EXPECT_TRUE(mesh->Colors().empty());
}

// Each case builds a document with a single fault and expects no model and the exact message, so a
// change of wording in the reader has to be made here too.
TEST_F(GltfModelTest, FaultyFilesAreRefusedWithTheFileAndTheFault)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*make)(GltfFixture&);
        const char* message;  // part of the error after "models/M.gltf: "
    };
    const Case cases[] = {
        {"lines instead of triangles",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // Triangle() leaves the mode out, which glTF reads as 4, triangles; 1 stands for
             // lines.
             p["mode"] = 1;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         "mesh \"M\" primitive 0 has mode 1; only triangles (mode 4) are supported"},
        {"an index past the vertices",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // Points the primitive at a new index accessor; the one from Triangle() stays in the
             // document unused. Valid indices run from 0 to 2.
             p["indices"] = f.Accessor(std::vector<std::uint16_t>{0, 1, 7}, 5123, "SCALAR");
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         "mesh \"M\" primitive 0 indices: index 7 is outside the 3 vertices"},
        {"no positions",
         [](GltfFixture& f) {
             json p = f.Triangle();
             p["attributes"].erase("POSITION");
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         "mesh \"M\" primitive 0 has no POSITION attribute"},
        {"a material that does not exist",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // The document has no materials at all, so any number is out of range.
             p["material"] = 3;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         "mesh \"M\" primitive 0 names material 3, which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GltfFixture f;
        c.make(f);
        f.Write(Path("models/M.gltf"));
        // Every case overwrites the same file, so no earlier result may be kept.
        GltfModel::ClearCache();
        std::string error;
        EXPECT_FALSE(GltfModel::Load("models/M.gltf", error));
        EXPECT_EQ(error, std::string("models/M.gltf: ") + c.message);
    }

    std::string error;
    EXPECT_FALSE(GltfModel::Load("models/Missing.gltf", error));
    EXPECT_EQ(error, "models/Missing.gltf: no such model file");
    std::ofstream(Path("models/Bad.gltf")) << "{ \"asset\": ";
    EXPECT_FALSE(GltfModel::Load("models/Bad.gltf", error));
    // rfind with position 0 tests the start of the text. The rest comes from the parser and is
    // left open.
    EXPECT_EQ(error.rfind("models/Bad.gltf: not a readable glTF file: ", 0), 0u) << error;
}

TEST_F(GltfModelTest, SceneFilesTakeMeshesAndMaterialsFromModelNodes)
{
    GltfFixture f;
    f.doc["materials"] = {{{"name", "Blue"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}}};
    json blue = f.Triangle();
    blue["material"] = 0;
    const int root = f.Node({{"name", "Seat"}, {"mesh", f.Mesh("Seat", {blue})}});
    // A node without a mesh, needed by one of the faulty references below.
    f.Node({{"name", "Empty"}}, root);
    f.Write(Path("models/Bike.gltf"));

    // Builds a scene of one object whose MeshFilter and MeshRenderer take the given references, so
    // that each case varies only those two values.
    const auto objectWith = [](const json& mesh, const json& material) {
        return json{{"objects", {{{"name", "Part"}, {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}},
                                                                     {{"type", "MeshRenderer"}, {"materials", {material}}}}}}}}};
    };
    std::string error;
    const json seat = {{"model", "models/Bike.gltf"}, {"node", "Seat"}};
    // A material can be named through a node that uses it or by its own name; both have to lead to
    // the blue one.
    for (const json& material : {seat, json{{"model", "models/Bike.gltf"}, {"material", "Blue"}}}) {
        auto scene = SceneLoader::LoadDocument(objectWith(seat, material), "scenes/Test.json", error);
        ASSERT_TRUE(scene) << error;
        const GameObject* part = scene->roots[0];
        // Pointer equality shows that the scene loader and Load share one cached model instead of
        // each reading the file.
        EXPECT_EQ(part->GetComponent<MeshFilter>()->SharedMesh(), GltfModel::Load("models/Bike.gltf", error)->NodeMesh("Seat"));
        EXPECT_EQ(part->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor("_Color"), Color(0, 0, 1, 1));
    }

    struct Bad {
        json mesh;
        json material;
        const char* message;  // part of the scene loader's error
    };
    // The first four rows have a faulty mesh and a null material; the last two a good mesh and a
    // faulty material. Primitives count from 0, so Seat, with a single one, has no primitive 1.
    const Bad bads[] = {
        {{{"model", "models/Bike.gltf"}, {"node", "Handlebar"}}, nullptr, "model \"models/Bike.gltf\" has no node \"Handlebar\""},
        {{{"model", "models/Bike.gltf"}, {"node", "Empty"}}, nullptr, "model \"models/Bike.gltf\": node \"Empty\" has no mesh"},
        {{{"model", "models/Bike.gltf"}}, nullptr, "a model mesh needs a \"node\" name string"},
        {{{"model", "models/Gone.gltf"}, {"node", "Seat"}}, nullptr, "models/Gone.gltf: no such model file"},
        {seat, {{"model", "models/Bike.gltf"}, {"material", "Green"}}, "model \"models/Bike.gltf\" has no material \"Green\""},
        {seat, {{"model", "models/Bike.gltf"}, {"node", "Seat"}, {"primitive", 1}},
         "model \"models/Bike.gltf\": node \"Seat\" has no primitive 1"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.message);
        EXPECT_FALSE(SceneLoader::LoadDocument(objectWith(bad.mesh, bad.material), "scenes/Test.json", error));
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
        // The message must open with the scene's path, while the cause may stand anywhere after
        // it.
        EXPECT_EQ(error.rfind("scenes/Test.json", 0), 0u) << error;
    }
}

TEST_F(GltfModelTest, DeferredGeometryIsReadOnFirstUseAndMatchesTheWholeRead)
{
    GltfFixture f;
    f.doc["materials"] = {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.21404, 1.0}}}}}, {{"name", "Plain"}}};
    json coloured = f.Triangle({0, 0, 0, 2, 0, 0, 0, 1, 3});
    coloured["attributes"]["COLOR_0"] = f.Accessor(std::vector<float>{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f}, 5126, "VEC4");
    coloured["material"] = 0;
    // Has neither normals nor indices, so the late read must also compute and number them as the
    // whole read does.
    json plain = {{"attributes", {{"POSITION", f.Accessor(std::vector<float>{0, 0, 0, 0, 1, 0, 1, 0, 0}, 5126, "VEC3")}}}, {"material", 1}};
    const int root = f.Node({{"name", "Frame"}, {"mesh", f.Mesh("FrameMesh", {coloured, f.Triangle()})}, {"translation", {1, 2, 3}},
                             {"rotation", {0, 0.70710678, 0, 0.70710678}}});
    // The matrix is stored column by column: a scale of 2 and, in its last four values, a move by
    // (1, 0, 0). The node's translation, rotation and scale have to be taken from it.
    f.Node({{"name", "Wheel"}, {"mesh", f.Mesh("Wheel", {plain})}, {"matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1}}}, root);
    // Written with a separate .bin because an embedded buffer is read whole even when deferral is
    // on.
    f.Write(Path("models/Bike.gltf"), false);

    // The fixture's model and the game's own, read whole and then deferred.
    const std::pair<std::string, std::string> files[] = {
        {Path("models/Bike.gltf").string(), "models/Bike.gltf"},
        {ORVIK_SOURCE_DIR "/content/models/Bike.gltf", "models/Bike.gltf"},
        {ORVIK_SOURCE_DIR "/content/models/Gyroscooter.gltf", "models/Gyroscooter.gltf"},
        {ORVIK_SOURCE_DIR "/content/models/Rider.gltf", "models/Rider.gltf"},
    };
    for (const auto& [file, name] : files) {
        SCOPED_TRACE(file);
        std::string error;
        // ReadFile gives a new model on each call, so the same file can be read in both ways and
        // compared; Load would share one.
        const auto whole = GltfModel::ReadFile(file, name, error);
        ASSERT_TRUE(whole) << error;
        EXPECT_TRUE(AnyMeshRead(*whole)) << "read whole unless asked otherwise";
        GltfModel::DeferGeometry(true);
        const auto deferred = GltfModel::ReadFile(file, name, error);
        // Switched off again before the comparison: meshes already waiting still read their data
        // when asked.
        GltfModel::DeferGeometry(false);
        ASSERT_TRUE(deferred) << error;
        // Must come before the comparison, which reads the geometry.
        EXPECT_FALSE(AnyMeshRead(*deferred)) << "no mesh read at load";
        // Without this the check above would also pass on a model that has no meshes.
        ASSERT_FALSE(deferred->Meshes().empty());
        ExpectSameModel(*deferred, *whole);
    }
    // Late reads report faults in the log, so an empty log shows that all of them succeeded.
    EXPECT_TRUE(m_world.Log().Lines().empty());

    // Through the cache and a scene file, as headless runs take them.
    GltfModel::DeferGeometry(true);
    std::string error;
    const json scene = {{"objects", {{{"name", "Part"}, {"components", {{{"type", "MeshFilter"}, {"mesh", {{"model", "models/Bike.gltf"}, {"node", "Wheel"}}}}}}}}}};
    auto loaded = SceneLoader::LoadDocument(scene, "scenes/Test.json", error);
    ASSERT_TRUE(loaded) << error;
    const std::shared_ptr<Mesh> wheel = loaded->roots[0]->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_TRUE(wheel->IsDeferred());
    // The first request for vertices reads them. They are the mesh's own: the node's scale and
    // move are not worked into them.
    EXPECT_EQ(wheel->Vertices()[1], glm::vec3(0, 1, 0));
    EXPECT_TRUE(GltfModel::Load("models/Bike.gltf", error)->NodeMesh("Frame")->IsDeferred()) << "one mesh read, the others still wait";
}

// Takes the whole read's message as the expected text, then loads the same file deferred. Faults
// visible in the document must stop the load with that text; faults only the buffer shows must let
// it succeed and reach the log on first use.
TEST_F(GltfModelTest, DeferredReadsReportEachFaultWithTheWholeReadsText)
{
    struct Case {
        const char* what;
        void (*make)(GltfFixture&);
        bool atLoad;  // the document shows it; otherwise only the buffer does, on the first read
    };
    const Case cases[] = {
        {"lines instead of triangles",
         [](GltfFixture& f) {
             json p = f.Triangle();
             p["mode"] = 1;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         true},
        {"a material that does not exist",
         [](GltfFixture& f) {
             json p = f.Triangle();
             p["material"] = 3;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         true},
        {"a child with two parents",
         [](GltfFixture& f) {
             const int a = f.Node({{"name", "A"}, {"mesh", f.Mesh("M", {f.Triangle()})}});
             const int b = f.Node({{"name", "N"}}, a);
             // Node 1 is already a child of node 0; listing it a second time makes the tree claim
             // it twice.
             f.doc["nodes"][0]["children"].push_back(b);
         },
         true},
        {"normals fewer than the positions",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // Accessor 1 holds the normals, so two of them now stand against three positions. The
             // primitive refers to it by number and sees the edit.
             f.doc["accessors"][1]["count"] = 2;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         true},
        {"indices past the end of their buffer",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // Accessor 2 holds the indices: 1000 of them would need 2000 bytes, while the whole
             // buffer has 36 + 36 + 6 = 78.
             f.doc["accessors"][2]["count"] = 1000;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         false},
        {"an index past the vertices",
         [](GltfFixture& f) {
             json p = f.Triangle();
             p["indices"] = f.Accessor(std::vector<std::uint16_t>{0, 1, 7}, 5123, "SCALAR");
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         false},
        {"normals that are not floats",
         [](GltfFixture& f) {
             json p = f.Triangle();
             // Declares the normals as 16-bit integers, the type used for the indices. The
             // document alone shows this, so it is caught at load.
             f.doc["accessors"][1]["componentType"] = 5123;
             f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {p})}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GltfFixture f;
        c.make(f);
        f.Write(Path("models/M.gltf"), false);
        std::string whole;
        // Relies on deferral being off, which the end of each pass restores.
        EXPECT_FALSE(GltfModel::ReadFile(Path("models/M.gltf").string(), "models/M.gltf", whole));
        ASSERT_FALSE(whole.empty());

        GltfModel::ClearCache();
        GltfModel::DeferGeometry(true);
        // Leaves only this case's lines in the log, so the exact comparison below holds.
        m_world.Log().Clear();
        std::string error;
        const auto model = GltfModel::Load("models/M.gltf", error);
        if (c.atLoad) {
            EXPECT_FALSE(model);
            EXPECT_EQ(error, whole);
        } else {
            ASSERT_TRUE(model) << error;
            EXPECT_TRUE(m_world.Log().Lines().empty());
            const std::shared_ptr<Mesh> mesh = model->NodeMesh("N");
            // This first use triggers the read that fails. The next call is a second use and must
            // not report again, and sub-mesh 0 must still be there to ask for.
            EXPECT_EQ(mesh->VertexCount(), 0) << "left empty";
            EXPECT_EQ(mesh->GetTriangles(0).size(), 0u);
            EXPECT_EQ(m_world.Log().Texts(), std::vector<std::string>{whole}) << "reported once, as the whole read puts it";
        }
        GltfModel::DeferGeometry(false);
    }

    // A buffer file that is missing or shorter than the document says, and embedded buffers, are read whole.
    GltfFixture f;
    f.Node({{"name", "N"}, {"mesh", f.Mesh("M", {f.Triangle()})}});
    f.Write(Path("models/M.gltf"), false);
    GltfModel::DeferGeometry(true);
    // Cuts the 78 bytes to 10. Though deferral is on, the fault must appear at load and not wait
    // for the first use.
    std::filesystem::resize_file(Path("models/M.bin"), 10);
    std::string error;
    EXPECT_FALSE(GltfModel::ReadFile(Path("models/M.gltf").string(), "models/M.gltf", error));
    EXPECT_EQ(error.rfind("models/M.gltf: not a readable glTF file: ", 0), 0u) << error;
    std::filesystem::remove(Path("models/M.bin"));
    EXPECT_FALSE(GltfModel::ReadFile(Path("models/M.gltf").string(), "models/M.gltf", error));
    EXPECT_EQ(error.rfind("models/M.gltf: not a readable glTF file: ", 0), 0u) << error;
    // The same fixture once more, now with its buffer inside the document and deferral still on;
    // the mesh must be in memory straight after the read.
    f.Write(Path("models/M.gltf"), true);
    const auto embedded = GltfModel::ReadFile(Path("models/M.gltf").string(), "models/M.gltf", error);
    ASSERT_TRUE(embedded) << error;
    EXPECT_TRUE(AnyMeshRead(*embedded));
}

}  // namespace
}  // namespace Engine::Testing
