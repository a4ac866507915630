// VignetteRenderer: the child it builds, its mesh, and the material values it writes and updates.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "look/LookTypes.h"
#include "look/VignetteRenderer.h"
#include "tests/look/LookContent.h"
#include "tests/support/HeadlessWorld.h"

namespace Look::Testing {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;

// The component does its work at creation, so each test makes a camera object from scene-file
// fields and then inspects the outcome through the child named "Vignette". Later changes go
// through the component's setters. GoogleTest builds a new fixture, and with it a new world, for
// every test, which lets a test compare the whole log text.
class VignetteRendererTest : public ::testing::Test {
protected:
    // The component types have to be registered before a scene-file object names them by string.
    // This runs ahead of every test, so registration is repeated within one process.
    void SetUp() override { RegisterLookTypes(); }

    /// A camera object with a VignetteRenderer whose fields are `vignette` (the shipped shader and
    /// texture unless given), made as a copy of a scene-file object so its creation runs with them.
    GameObject* CreateCamera(nlohmann::json vignette = nlohmann::json::object(), float nearClip = 0.3f)
    {
        // The json is taken by value, so filling it in leaves the caller's object alone. The type
        // is set unconditionally, while shader and texture are added only when the key is absent,
        // which lets a test pass its own.
        vignette["type"] = "VignetteRenderer";
        if (!vignette.contains("shader")) vignette["shader"] = "Vignette";
        if (!vignette.contains("texture")) vignette["texture"] = {{"texture", "Vignette"}};
        return InstantiateObject(m_world.GetWorld(),
                                 {{"name", "Main Camera"},
                                  {"components", {{{"type", "Camera"}, {"nearClipPlane", nearClip}}, vignette}}});
    }

    // Gives null when no vignette was built, so a test can assert on that. The child is found by
    // name, also while it is inactive, which the tests with transparency 0 depend on.
    static GameObject* VignetteOf(GameObject* camera)
    {
        Engine::Transform* child = camera->GetTransform().Find("Vignette");
        return child ? &child->GetGameObject() : nullptr;
    }

    // Dereferences the child and its renderer unchecked, so it suits only cameras whose vignette
    // was built. It reads the shared material, leaving GetMaterial and its possible copy to the
    // test that checks for one.
    static std::shared_ptr<Material> MaterialOf(GameObject* camera)
    {
        return VignetteOf(camera)->GetComponent<MeshRenderer>()->SharedMaterial();
    }

    Engine::Testing::HeadlessWorld m_world;
};

TEST_F(VignetteRendererTest, BuildsTheFrameMeshAsAChildJustBeyondTheNearPlane)
{
    // near clipping distance, expected local depth of the vignette
    const struct {
        float nearClip, depth;
    } cases[] = {{0.3f, 0.4f}, {1.0f, 1.1f}, {0.01f, 0.11f}};
    for (const auto& c : cases) {
        GameObject* camera = CreateCamera({}, c.nearClip);
        camera->GetTransform().SetPosition({5, 2, -7});  // the child moves with the camera
        GameObject* vignette = VignetteOf(camera);
        ASSERT_NE(vignette, nullptr);
        EXPECT_TRUE(vignette->ActiveSelf());
        const Engine::Transform& t = vignette->GetTransform();
        EXPECT_NEAR(t.LocalPosition().z, c.depth, 1e-6f);
        EXPECT_EQ(t.LocalPosition().x, 0.0f);
        EXPECT_EQ(t.LocalPosition().y, 0.0f);
        EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(t.LocalScale(), glm::vec3(1));
        // The camera isn't rotated, so the local depth adds straight to its z: with a near
        // distance of 0.3, -7 + 0.4 = -6.6. The tolerance is wider than for the local value
        // because a float is coarser at this magnitude.
        EXPECT_NEAR(t.Position().z, -7 + c.depth, 1e-5f);
    }

    GameObject* camera = CreateCamera();
    auto mesh = VignetteOf(camera)->GetComponent<Engine::MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    // Each corner is used by two consecutive vertices, hence i / 2: vertices 2 and 3 both sit at
    // (-1, 1, 0). The even one is the outer copy and the odd one the inner. Position and normal
    // are the same for both, so only UV channel 0 tells them apart.
    const std::vector<glm::vec3> corners = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    ASSERT_EQ(mesh->VertexCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(mesh->Vertices()[i], corners[i / 2]) << "vertex " << i;
        EXPECT_EQ(mesh->Normals()[i], glm::vec3(0, 0, 1)) << "vertex " << i;
        EXPECT_EQ(mesh->UVs(0)[i], glm::vec4(i % 2 == 0 ? 0.0f : 1.0f)) << "outer copies 0, inner copies 1; vertex " << i;
    }
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    // Each side of the frame is two triangles between one corner pair and the next, and the last
    // side wraps from 6, 7 back to 0, 1. The first side is split along 1-2, from inner to outer,
    // while the others run from outer to inner, such as 2-5. The list is compared index by index,
    // so even an equivalent split would fail here.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6, 6, 7, 1, 6, 1, 0}));
    for (int channel = 1; channel < 4; ++channel) EXPECT_TRUE(mesh->UVs(channel).empty());
}

TEST_F(VignetteRendererTest, MaterialIsItsOwnOfTheShaderWithTheTextureAndQueue4000)
{
    GameObject* camera = CreateCamera();
    auto* renderer = VignetteOf(camera)->GetComponent<MeshRenderer>();
    auto material = renderer->SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), Engine::Shader::Find("Vignette"));
    EXPECT_EQ(material->RenderQueue(), 4000);
    EXPECT_EQ(material->GetTexture("_MainTex"), Engine::Texture2D::Load("Vignette"));
    EXPECT_EQ(renderer->GetMaterial(), material) << "the renderer owns it: no copy on first access";

    // The first material is still held by the local pointer, so the second one can't reuse its
    // address and the inequality is conclusive.
    GameObject* other = CreateCamera();
    EXPECT_NE(MaterialOf(other), material) << "every vignette makes its own material";
}

TEST_F(VignetteRendererTest, NewComponentBlendsBySourceAlphaWithFullTransparencyAndNoWidth)
{
    // Only shader and texture are filled in by the helper, so the values below are the component's
    // own defaults. A transparency of 1 is the fully shown end of the range, since 0 is the value
    // that hides the vignette.
    auto material = MaterialOf(CreateCamera());
    EXPECT_EQ(material->GetInt("_BlendSrc"), 5);
    EXPECT_EQ(material->GetInt("_BlendDst"), 10);
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Width"), 0.0f);
    EXPECT_EQ(material->GetColor("_Tint"), Color(0, 0, 0, 0));
    // Blend factors and the orientation flag are ints for the shader's blend state.
    EXPECT_EQ(material->Properties().Find(VignetteRenderer::BlendSrc)->kind, Engine::ShaderValueKind::Int);
    EXPECT_EQ(material->Properties().Find(VignetteRenderer::BlendDst)->kind, Engine::ShaderValueKind::Int);
    EXPECT_EQ(material->Properties().Find(VignetteRenderer::Vertical)->kind, Engine::ShaderValueKind::Int);
}

TEST_F(VignetteRendererTest, SettingsFromContentReachTheMaterial)
{
    // The two blend fields are given in different forms on purpose: the name "One" and the number
    // 1 must both arrive as the int 1.
    auto material = MaterialOf(CreateCamera({{"tint", {0.2, 0.4, 0.6, 0.8}},
                                             {"blendSrc", "One"},
                                             {"blendDst", 1},
                                             {"transparency", 0.7},
                                             {"width", 0.25}}));
    EXPECT_EQ(material->GetColor("_Tint"), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(material->GetInt("_BlendSrc"), 1);
    EXPECT_EQ(material->GetInt("_BlendDst"), 1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 0.7f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Width"), 0.25f);
}

TEST_F(VignetteRendererTest, RatioAndVerticalComeFromTheCameraAtCreation)
{
    // screen size, expected "_Ratio" and "_Vertical"
    const struct {
        int width, height;
        float ratio;
        int vertical;
    } cases[] = {
        {1080, 1920, 0.5625f, 1},       // portrait
        {1920, 1080, 1920.0f / 1080, 0}, // landscape, about 1.778
        {1000, 1000, 1.0f, 1},          // square counts as vertical
        {1001, 1000, 1.001f, 0},        // just wider than tall
    };
    // The size has to be set before the camera is created, because that is when the values are
    // taken. The ratio is width / height, and the flag is 1 as long as the width doesn't exceed
    // the height: 1080 / 1920 = 0.5625 gives 1, while 1001 / 1000 = 1.001 gives 0.
    for (const auto& c : cases) {
        Engine::Screen::SetSize(c.width, c.height);
        auto material = MaterialOf(CreateCamera());
        EXPECT_NEAR(material->GetFloat("_Ratio"), c.ratio, 1e-5f) << c.width << " x " << c.height;
        EXPECT_EQ(material->GetInt("_Vertical"), c.vertical) << c.width << " x " << c.height;

        // Swapping the sides would turn 0.5625 into about 1.778 and flip the flag if the values
        // were read again. The square case is the same after the swap, so it can't show a
        // difference.
        Engine::Screen::SetSize(c.height, c.width);  // turning the screen later changes nothing
        EXPECT_NEAR(material->GetFloat("_Ratio"), c.ratio, 1e-5f);
        EXPECT_EQ(material->GetInt("_Vertical"), c.vertical);
    }
}

TEST_F(VignetteRendererTest, TransparencyZeroHidesTheVignetteAndOtherValuesShowIt)
{
    // Hiding switches the child off instead of destroying it, so the object and material fetched
    // here stay valid through all the changes below.
    GameObject* camera = CreateCamera();
    auto* component = camera->GetComponent<VignetteRenderer>();
    GameObject* vignette = VignetteOf(camera);
    auto material = MaterialOf(camera);

    component->SetTransparency(0.0f);
    EXPECT_FALSE(vignette->ActiveSelf());
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 0.0f) << "written while hidden too";

    component->SetTransparency(0.5f);
    EXPECT_TRUE(vignette->ActiveSelf());
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 0.5f);

    // A tiny value must not be rounded down or treated as zero by a threshold.
    component->SetTransparency(0.0001f);
    EXPECT_TRUE(vignette->ActiveSelf()) << "only exactly 0 hides";

    component->SetWidth(0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Width"), 0.3f);
}

TEST_F(VignetteRendererTest, CreatedWithTransparencyZeroStartsHiddenWithItsMaterial)
{
    // The child and its material have to be built even though nothing shows at first. The later
    // SetTransparency call then only needs to write the value and switch the child on.
    GameObject* camera = CreateCamera({{"transparency", 0}});
    GameObject* vignette = VignetteOf(camera);
    ASSERT_NE(vignette, nullptr);
    EXPECT_FALSE(vignette->ActiveSelf());
    auto material = vignette->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 0.0f);

    camera->GetComponent<VignetteRenderer>()->SetTransparency(1.0f);
    EXPECT_TRUE(vignette->ActiveSelf());
}

TEST_F(VignetteRendererTest, WithoutACameraItReportsAndBuildsNothing)
{
    // Built directly because CreateCamera puts a Camera on the object.
    GameObject* object = InstantiateObject(
        m_world.GetWorld(), {{"name", "Not A Camera"}, {"components", {{{"type", "VignetteRenderer"}, {"shader", "Vignette"}}}}});
    EXPECT_EQ(object->GetTransform().ChildCount(), 0);
    // Comparing the full list also proves that the problem is reported once and that nothing else
    // is logged.
    EXPECT_EQ(m_world.Log().Texts(), std::vector<std::string>{"VignetteRenderer on \"Not A Camera\" needs a Camera on the same object"});
    EXPECT_EQ(m_world.Log().Lines().back().level, Engine::LogLevel::Error);

    // The component stays on the object with no child or material behind it. Both setters must
    // cope with that, and getting through the two calls is the whole check.
    auto* component = object->GetComponent<VignetteRenderer>();
    component->SetTransparency(0.0f);  // the setters stay harmless
    component->SetWidth(0.5f);
}

}  // namespace
}  // namespace Look::Testing
