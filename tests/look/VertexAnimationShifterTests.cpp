// VertexAnimationShifter: the offset it writes into channel 3 of the object's own mesh copy.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "look/LookTypes.h"
#include "look/VertexAnimationShifter.h"
#include "tests/look/LookContent.h"
#include "tests/support/HeadlessWorld.h"

namespace Look::Testing {
namespace {

using Engine::GameObject;
using Engine::Mesh;

/// Channel 3 of every vertex of the test mesh: distinct x, y and w, so that keeping them shows.
std::vector<glm::vec4> Channel3()
{
    return {{0.1f, 0.2f, 5, 0.3f}, {1.1f, 1.2f, 5, 1.3f}, {2.1f, 2.2f, 5, 2.3f}, {3.1f, 3.2f, 5, 3.3f}};
}

class VertexAnimationShifterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLookTypes();
        m_mesh = std::make_shared<Mesh>();
        m_mesh->SetName("Flag");
        m_mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        m_mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        m_mesh->SetUVs(3, Channel3());
        Engine::Resources::Add("FlagMesh", m_mesh);
    }

    /// An object with a MeshFilter of the shared test mesh and a shifter with `offset` whose filter is that
    /// MeshFilter (as the editor fills it), copied from a scene-file object so creation runs with the fields.
    GameObject* CreateShifted(int offset, const std::string& mesh = "FlagMesh")
    {
        return InstantiateObject(m_world.GetWorld(),
                                 {{"id", "flag"},
                                  {"name", "Flag"},
                                  {"components",
                                   {{{"type", "MeshFilter"}, {"mesh", {{"asset", mesh}}}},
                                    {{"type", "VertexAnimationShifter"},
                                     {"filter", {{"ref", "flag"}}},
                                     {"offset", offset}}}}});
    }

    static const std::vector<glm::vec4>& Channel3Of(GameObject* object)
    {
        return object->GetComponent<Engine::MeshFilter>()->SharedMesh()->UVs(3);
    }

    /// Every vertex reads (x, y, z, w) of Channel3() with z replaced by `z`.
    static void ExpectOffset(const std::vector<glm::vec4>& uvs, float z)
    {
        const std::vector<glm::vec4> original = Channel3();
        ASSERT_EQ(uvs.size(), original.size());
        for (std::size_t i = 0; i < uvs.size(); ++i)
            EXPECT_EQ(uvs[i], glm::vec4(original[i].x, original[i].y, z, original[i].w)) << "vertex " << i;
    }

    Engine::Testing::HeadlessWorld m_world;
    std::shared_ptr<Mesh> m_mesh;
};

TEST_F(VertexAnimationShifterTest, PositiveOffsetLandsInZOfChannel3OfTheObjectsOwnCopy)
{
    GameObject* flag = CreateShifted(7);
    ExpectOffset(Channel3Of(flag), 7.0f);
    EXPECT_NE(flag->GetComponent<Engine::MeshFilter>()->SharedMesh(), m_mesh) << "the object got a copy";
    ExpectOffset(m_mesh->UVs(3), 5.0f);  // the shared mesh keeps its values
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_TRUE(flag->GetComponent<Engine::MeshFilter>()->SharedMesh()->UVs(channel).empty()) << "channel " << channel;
}

TEST_F(VertexAnimationShifterTest, OffsetZeroOrLessDrawsAWholeNumberFrom0To1000PerObject)
{
    // offset as set, seed of the global generator
    const struct {
        int offset;
        int seed;
    } cases[] = {{0, 1}, {0, 12345}, {-3, 77}};
    for (const auto& c : cases) {
        Engine::Random::InitState(c.seed);
        const Engine::Random::State state = Engine::Random::GetState();
        const int first = static_cast<int>(Engine::Random::Value() * 1000.0f);
        const int second = static_cast<int>(Engine::Random::Value() * 1000.0f);
        Engine::Random::SetState(state);

        GameObject* a = CreateShifted(c.offset);
        GameObject* b = CreateShifted(c.offset);
        ExpectOffset(Channel3Of(a), static_cast<float>(first));
        ExpectOffset(Channel3Of(b), static_cast<float>(second));
        EXPECT_NE(first, second) << "seed " << c.seed;
        for (const glm::vec4& uv : Channel3Of(a)) {
            EXPECT_GE(uv.z, 0.0f);
            EXPECT_LE(uv.z, 1000.0f);
        }
        ExpectOffset(m_mesh->UVs(3), 5.0f);
        // The field keeps what was set; only the mesh gets the drawn value.
        auto* shifter = a->GetComponent<VertexAnimationShifter>();
        EXPECT_EQ(shifter->Type().FindField("offset")->write(shifter), c.offset);
    }
}

TEST_F(VertexAnimationShifterTest, MeshWithoutChannel3StaysWithout)
{
    auto plain = std::make_shared<Mesh>();
    plain->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    plain->SetTriangles({0, 2, 1});
    plain->SetUVs(0, std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}});
    Engine::Resources::Add("PlainMesh", plain);
    GameObject* object = CreateShifted(9, "PlainMesh");
    const auto mesh = object->GetComponent<Engine::MeshFilter>()->SharedMesh();
    EXPECT_TRUE(mesh->UVs(3).empty());
    EXPECT_EQ(mesh->UVs(0), plain->UVs(0));
}

TEST_F(VertexAnimationShifterTest, WithoutAFilterItWarnsAndChangesNothingUntilResetFillsIt)
{
    GameObject* object = m_world.Create("Unfiltered");
    object->SetActive(false);
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(m_mesh);
    auto* shifter = object->AddComponent<VertexAnimationShifter>();
    object->SetActive(true);
    EXPECT_EQ(m_world.Log().Texts(), std::vector<std::string>{"VertexAnimationShifter on \"Unfiltered\" has no mesh filter to shift"});
    EXPECT_EQ(object->GetComponent<Engine::MeshFilter>()->SharedMesh(), m_mesh);

    shifter->Reset();
    GameObject* copy = m_world.GetWorld().Instantiate(*object);
    EXPECT_NE(copy->GetComponent<Engine::MeshFilter>()->SharedMesh(), m_mesh);
    // The copy's filter points at the copy's MeshFilter, whose own mesh got the drawn offset.
    ExpectOffset(Channel3Of(copy), Channel3Of(copy).at(0).z);
    ExpectOffset(m_mesh->UVs(3), 5.0f);
}

}  // namespace
}  // namespace Look::Testing
