// Offscreen tests of the shipped shaders (sky, vignette), data changes after upload, read-back and
// faults in shader sources.

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace Engine::Testing {
namespace {

// Renders small scenes with the engine's own shaders and compares chosen pixels with colours known
// beforehand. A test sets up camera, objects and materials, calls Frame(), and often changes one
// thing and renders again to see that the change arrives. Blue is the colour the camera clears to
// unless a test passes another. Besides pixels, some tests read what a frame leaves behind: the
// renderer's draw statistics, the log, or a PNG written from the frame and loaded back.
const Color Red(1, 0, 0, 1), Blue(0, 0, 1, 1);

class RenderContent : public OffscreenRenderTest {
protected:
    // Gives a material whose colour should reach the pixel unchanged by light, so tests can
    // compare with exactly the colour passed in. Each call makes a new material, so changing one
    // leaves the others alone.
    std::shared_ptr<Material> Unlit(const Color& color)
    {
        auto material = std::make_shared<Material>(Shader::Find("Unlit"));
        material->SetColor("_Color", color);
        return material;
    }
};

TEST_F(RenderContent, SkyFillsWhatTheSceneLeavesEmpty)
{
    Camera* camera = AddCamera();
    camera->SetClearFlags(CameraClearFlags::Skybox);
    AddShape(PrimitiveType::Cube, Unlit(Red));
    // Without a sky material the camera clears to its background colour.
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(3, 3), Blue));

    auto sky = std::make_shared<Material>(Shader::Find("Sky"));
    const Color flat(0.2f, 0.6f, 0.4f, 1);
    // With the same colour for top, horizon and ground, the sky looks alike in every direction,
    // and the corner pixel can be compared without working out where it looks.
    for (const char* name : {"_SkyTopColor", "_SkyHorizonColor", "_GroundColor"}) sky->SetColor(name, flat);
    RenderSettings::SetSkybox(sky);
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(3, 3), flat)) << "sky at the corner";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height / 2), Red)) << "the cube stays in front of the sky";

    RenderSettings::SetSkybox(nullptr);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(3, 3), Blue)) << "sky cleared";
}

TEST_F(RenderContent, SkyShowsAGradientFromGroundToTop)
{
    Camera* camera = AddCamera({0, 0, 0});
    camera->SetClearFlags(CameraClearFlags::Skybox);
    // The wide angle makes the top and bottom rows look steeply up and down, far enough from the
    // horizon for the end colours to dominate.
    camera->SetFieldOfView(120);
    auto sky = std::make_shared<Material>(Shader::Find("Sky"));
    sky->SetColor("_SkyTopColor", Color(0, 0, 1, 1));
    sky->SetColor("_SkyHorizonColor", Color(1, 1, 1, 1));
    sky->SetColor("_GroundColor", Color(0, 0, 0, 1));
    // Size zero keeps a sun disc out of the gradient samples.
    sky->SetFloat("_SunSize", 0.0f);
    RenderSettings::SetSkybox(sky);
    const FrameImage frame = Frame();
    const Color top = frame.ScreenPixel(Width / 2, Height - 2), horizon = frame.ScreenPixel(Width / 2, Height / 2),
                bottom = frame.ScreenPixel(Width / 2, 1);
    // White has equal red and blue, so a surplus of blue can only come from the top colour. The
    // limits are loose because the last rows don't look straight up or down and still hold some of
    // the horizon's white.
    EXPECT_GT(top.b, top.r + 0.2f) << "blue towards the top";
    EXPECT_TRUE(ColorNear(horizon, Color(1, 1, 1, 1), 0.05f)) << "white at the horizon";
    EXPECT_LT(bottom.r, 0.3f) << "dark towards the ground";
}

TEST_F(RenderContent, SunDiscShowsWhereTheLightComesFromUnlessTheMaterialLeavesItOut)
{
    Camera* camera = AddCamera({0, 0, 0});
    camera->SetClearFlags(CameraClearFlags::Skybox);
    // A light shining back at the camera: the sun sits in the middle of the view, a little above the horizon.
    GameObject* sunObject = GetWorld().CreateGameObject("Sun");
    // Yaw 180 turns the light towards the camera, and the pitch of 5 degrees tilts it downwards,
    // which lifts the disc above the horizon. That is why the sample below is taken 8 pixels above
    // the middle.
    sunObject->GetTransform().SetEulerAngles({5, 180, 0});
    sunObject->AddComponent<Light>()->SetColor(Color(1, 1, 0, 1));
    const Color flat(0.1f, 0.1f, 0.3f, 1);
    for (const bool leftOut : {false, true}) {
        // A new material for each pass, so the keyword set in the second pass is the only
        // difference between the two.
        auto sky = std::make_shared<Material>(Shader::Find("Sky"));
        for (const char* name : {"_SkyTopColor", "_SkyHorizonColor", "_GroundColor"}) sky->SetColor(name, flat);
        sky->SetFloat("_SunSize", 0.05f);
        if (leftOut) sky->EnableKeyword("NO_SUN_DISC");
        RenderSettings::SetSkybox(sky);
        const FrameImage frame = Frame();
        const Color sun = frame.ScreenPixel(Width / 2, Height / 2 + 8);
        EXPECT_TRUE(ColorNear(sun, leftOut ? flat : Color(1, 1, 0, 1), 0.05f)) << (leftOut ? "left out" : "shown");
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(3, 3), flat)) << "sky away from the sun, " << (leftOut ? "left out" : "shown");
    }
    RenderSettings::SetSkybox(nullptr);
}

/// The vignette mesh: each corner of the square from (-1, -1) to (1, 1) twice, outer ring with texture
/// coordinate 0 and inner ring with 1, four bands of two triangles.
std::shared_ptr<Mesh> VignetteMesh()
{
    auto mesh = std::make_shared<Mesh>();
    // Even indices are the outer ring and odd ones the inner ring. Both vertices of a corner have
    // the same position, so every triangle has no area as stored; the band gets its thickness only
    // when the shader moves the vertices apart.
    mesh->SetVertices({{-1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {1, -1, 0}});
    // Each band joins the pair of one corner to the pair of the next; the last one goes from 6 and
    // 7 back to 0 and 1 to close the ring.
    mesh->SetTriangles({0, 1, 2, 1, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6, 6, 7, 1, 6, 1, 0});
    mesh->SetNormals(std::vector<glm::vec3>(8, glm::vec3(0, 0, 1)));
    std::vector<glm::vec4> uv;
    // The one-argument vec4 constructor fills all four components, so the ring can be read from
    // any of them: vertex 4 gets (0, 0, 0, 0) and vertex 5 gets (1, 1, 1, 1).
    for (int i = 0; i < 8; ++i) uv.emplace_back(static_cast<float>(i % 2));
    mesh->SetUVs(0, uv);
    return mesh;
}

TEST_F(RenderContent, VignetteShaderDarkensTheEdgesOnly)
{
    Camera* camera = AddCamera({0, 0, -3}, Color(1, 1, 1, 1));
    GameObject* vignette = GetWorld().CreateGameObject("Vignette");
    vignette->GetTransform().SetParent(&camera->GetTransform(), false);
    // Just past the near plane, so that the mesh is neither clipped nor culled while it moves with
    // the camera.
    vignette->GetTransform().SetLocalPosition({0, 0, camera->NearClipPlane() + 0.1f});
    vignette->AddComponent<MeshFilter>()->SetSharedMesh(VignetteMesh());
    auto material = std::make_shared<Material>(Shader::Find("Vignette"));
    material->SetColor("_Tint", Color(0, 0, 0, 1));
    material->SetFloat("_Width", 0.5f);
    material->SetFloat("_Ratio", camera->Aspect());
    // The surface is 180 x 320, an aspect of 0.5625, so the vertical case is chosen here.
    material->SetInt("_Vertical", camera->Aspect() <= 1 ? 1 : 0);
    material->SetFloat("_Transparency", 1.0f);
    // A late queue, so the vignette blends over what the scene has already drawn.
    material->SetRenderQueue(4000);
    vignette->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    FrameImage frame = Frame();
    EXPECT_LT(frame.ScreenPixel(1, Height / 2).r, 0.1f) << "left edge";
    EXPECT_LT(frame.ScreenPixel(Width / 2, Height - 2).r, 0.1f) << "top edge";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height / 2), Color(1, 1, 1, 1))) << "centre untouched";
    // The band is equally thick on the short and the long side: half of the half-width, 45 pixels.
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(50, Height / 2), Color(1, 1, 1, 1))) << "past the left band";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height - 50), Color(1, 1, 1, 1))) << "past the top band";

    // The renderer holds this same material, so the new value needs no second assignment.
    // Half-strength black over white gives 0.5.
    material->SetFloat("_Transparency", 0.5f);
    frame = Frame();
    EXPECT_NEAR(frame.ScreenPixel(1, Height / 2).r, 0.5f, 0.06f) << "half strength";
}

TEST_F(RenderContent, EditedMeshIsUploadedAgain)
{
    AddCamera();
    GameObject* cube = AddShape(PrimitiveType::Cube, Unlit(Red));
    // This frame has to come before the edit: it gets the mesh uploaded, so the next frame shows
    // whether a change after the upload is noticed.
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Width / 2, Height / 2), Red));

    auto mesh = cube->GetComponent<MeshFilter>()->GetMesh();
    std::vector<glm::vec3> moved = mesh->Vertices();
    // The cube is one unit wide, so a shift of 5 takes it well away from the centre.
    for (glm::vec3& v : moved) v.x += 5.0f;
    mesh->SetVertices(moved);
    // Culling goes by the bounds, which must follow the moved vertices.
    mesh->RecalculateBounds();
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Width / 2, Height / 2), Blue)) << "the moved copy left the centre";
}

TEST_F(RenderContent, InactiveDisabledAndCulledRenderersDrawNothing)
{
    AddCamera();
    GameObject* a = AddShape(PrimitiveType::Cube, Unlit(Red));
    GameObject* b = AddShape(PrimitiveType::Cube, Unlit(Red), {0, 0, -1});
    GameObject* behind = AddShape(PrimitiveType::Cube, Unlit(Red), {0, 0, -10});
    // Rendered for its statistics alone. They describe the latest frame and don't add up, as the
    // count going from 2 to 0 further down shows.
    Frame();
    EXPECT_EQ(GetRenderer().Statistics().drawCalls, 2);
    EXPECT_EQ(GetRenderer().Statistics().culled, 1) << "the cube behind the camera";

    a->SetActive(false);
    b->GetComponent<MeshRenderer>()->SetEnabled(false);
    const FrameImage frame = Frame();
    EXPECT_EQ(GetRenderer().Statistics().drawCalls, 0);
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height / 2), Blue));
    (void)behind;
}

TEST_F(RenderContent, RendererWithoutMaterialsDrawsTheDefaultOneAndAnEmptySlotNothing)
{
    AddCamera();
    Light* light = GetWorld().CreateGameObject("Light")->AddComponent<Light>();
    (void)light;
    GameObject* cube = AddShape(PrimitiveType::Cube, nullptr);
    // An empty list and a list with one null entry are different cases: the first falls back to
    // the default material, the second has a slot with nothing to draw and leaves the background.
    cube->GetComponent<MeshRenderer>()->SetSharedMaterials({});
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Width / 2, Height / 2), Color(1, 1, 1, 1))) << "white Standard, lit head-on";
    cube->GetComponent<MeshRenderer>()->SetSharedMaterials({nullptr});
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Width / 2, Height / 2), Blue));
}

TEST_F(RenderContent, ScreenshotPngMatchesTheFrame)
{
    AddCamera();
    AddShape(PrimitiveType::Cube, Unlit(Red));
    const FrameImage frame = Frame();
    const std::string path = (std::filesystem::temp_directory_path() / "orvik-render-test" / "shot.png").string();
    // Removes what an aborted run may have left, so that an old picture can't pass for the one
    // written now.
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(frame.WritePng(path, error)) << error;
    auto png = Texture2D::LoadFromFile(path, error);
    ASSERT_TRUE(png) << error;
    // The size is asserted before any pixel is read, since the last sample is in the far corner
    // and would lie outside a smaller picture.
    ASSERT_EQ(png->Width(), Width);
    ASSERT_EQ(png->Height(), Height);
    for (glm::ivec2 p : {glm::ivec2(3, 3), glm::ivec2(Width / 2, Height / 2), glm::ivec2(Width - 1, Height - 1)})
        EXPECT_TRUE(ColorNear(png->GetPixel(p.x, p.y), frame.ScreenPixel(p.x, p.y))) << p.x << "," << p.y;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST_F(RenderContent, ShaderThatDoesNotCompileIsLoggedOnceAndDrawnMagenta)
{
    AddCamera();
    // The sections are well formed, so the shader object is created; the undefined name is only
    // found when the fragment stage is compiled for drawing.
    auto broken = ShaderFromSource("Broken", "#section vertex\nvoid main() { gl_Position = vec4(0); }\n"
                                             "#section fragment\nout vec4 c;\nvoid main() { c = undefinedThing; }\n");
    AddShape(PrimitiveType::Cube, std::make_shared<Material>(broken));
    const FrameImage first = Frame();
    // A second frame with the same broken shader, to show that the failure is remembered and not
    // logged again.
    Frame();
    int errors = 0;
    for (const auto& line : Log().Lines())
        if (line.level == LogLevel::Error && line.text.rfind("Shader Broken doesn't compile: fragment stage: ", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(ColorNear(first.ScreenPixel(Width / 2, Height / 2), Color(1, 0, 1, 1)));
}

}  // namespace
}  // namespace Engine::Testing
