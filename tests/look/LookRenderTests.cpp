// Offscreen pixel tests of the scene look through the shipped shaders: the screen-space fog, the colour
// grading and the specular direction that LightSettings sets, the vignette VignetteRenderer builds, and
// the vertex-animation phase that VertexAnimationShifter offsets.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "look/LightSettings.h"
#include "look/LookTypes.h"
#include "look/VignetteRenderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/look/LookContent.h"

namespace Look::Testing {
namespace {

using Engine::Color;
using Engine::FrameImage;
using Engine::GameObject;
using Engine::Material;
using Engine::PrimitiveType;
using Engine::Testing::ColorNear;

const Color Red(1, 0, 0, 1), Green(0, 1, 0, 1), Blue(0, 0, 1, 1), White(1, 1, 1, 1), Black(0, 0, 0, 1);

class LookRender : public Engine::Testing::OffscreenRenderTest {
protected:
    void SetUp() override
    {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        RegisterLookTypes();
        // Unlit by any light, Standard surfaces show exactly their colour.
        Engine::RenderSettings::SetAmbientLight(White);
    }

    /// A LightSettings whose fields `configure` sets before it is created (and applies).
    template <class Configure>
    LightSettings* AddLightSettings(Configure configure)
    {
        GameObject* object = GetWorld().CreateGameObject("Light Settings");
        object->SetActive(false);
        auto* settings = object->AddComponent<LightSettings>();
        configure(*settings);
        object->SetActive(true);
        return settings;
    }

    std::shared_ptr<Material> Standard(const Color& color)
    {
        auto material = std::make_shared<Material>(Engine::Shader::Find("Standard"));
        material->SetColor("_Color", color);
        return material;
    }

    /// A quad facing the camera, `size` metres wide, centred on (x, y, z).
    GameObject* AddQuad(std::shared_ptr<Material> material, const glm::vec3& position, float size)
    {
        GameObject* quad = AddShape(PrimitiveType::Quad, std::move(material), position);
        quad->GetTransform().SetLocalScale({size, size, 1});
        return quad;
    }

    /// What the screen shows at a world point.
    Color At(const FrameImage& frame, const glm::vec3& world)
    {
        const glm::vec3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
        return frame.ScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static Color Mix(const Color& a, const Color& b, float t) { return Color(glm::mix(a.ToVec4(), b.ToVec4(), t)); }
};

// Fog: a camera at the origin with a far plane at 10 m, a red wall at 8 m (depth fraction 0.8) and a
// white cube (its face at 1.35 m) in front of the screen's centre.
class LookFog : public LookRender {
protected:
    void SetUp() override
    {
        LookRender::SetUp();
        if (IsSkipped()) return;
        AddCamera({0, 0, 0}, Black)->SetFarClipPlane(10);
        AddQuad(Standard(Red), {0, 0, 8}, 20);
        GameObject* cube = AddShape(PrimitiveType::Cube, Standard(White), {0, 0, 1.5f});
        cube->GetTransform().SetLocalScale(glm::vec3(0.3f));
    }

    const glm::ivec2 Wall{20, Height / 2};
    const glm::ivec2 Centre{Width / 2, Height / 2};
};

TEST_F(LookFog, FogCoversWhatLiesBeyondItsStartByItsLength)
{
    // fog start, fog length, fog colour alpha, expected share of fog colour on the wall at depth 0.8
    const struct {
        float start, length, alpha, fog;
    } cases[] = {
        {0.3f, 0.2f, 1.0f, 1.0f},  // the wall is past the fog's full length
        {0.7f, 0.2f, 1.0f, 0.5f},  // halfway into the ramp
        {0.6f, 0.8f, 1.0f, 0.25f}, // a long ramp
        {0.9f, 0.1f, 1.0f, 0.0f},  // the fog starts behind the wall
        {0.3f, 0.2f, 0.5f, 0.5f},  // the colours' alpha is the fog's strength
    };
    LightSettings* settings = AddLightSettings([](LightSettings&) {});
    for (const auto& c : cases) {
        settings->screenSpaceFog = true;
        settings->fogTopColor = settings->fogBottomColor = Color(0, 1, 0, c.alpha);
        settings->fogStart = c.start;
        settings->fogLength = c.length;
        settings->Apply();
        const FrameImage frame = Frame();
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(Wall.x, Wall.y), Mix(Red, Green, c.fog), 4.0f / 255)) << "start " << c.start;
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(Centre.x, Centre.y), White)) << "the near cube stays clear, start " << c.start;
    }

    settings->screenSpaceFog = false;
    settings->Apply();
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Wall.x, Wall.y), Red)) << "fog off";
}

TEST_F(LookFog, FogRunsFromTheBottomColourToTheTopColour)
{
    AddLightSettings([](LightSettings& s) {
        s.screenSpaceFog = true;
        s.fogTopColor = Green;
        s.fogBottomColor = Blue;
        s.fogStart = 0.0f;
        s.fogLength = 0.5f;
    });
    const FrameImage frame = Frame();
    for (int y : {2, Height / 4, Height - 60, Height - 3}) {
        const float t = (static_cast<float>(y) + 0.5f) / Height;
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(Wall.x, y), Mix(Blue, Green, t), 4.0f / 255)) << "row " << y;
    }
    // The near cube's face is at depth 0.135 of the 0.5 ramp: 27 percent fogged with the colour of its height.
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Centre.x, Centre.y), Mix(White, Mix(Blue, Green, 0.5f), 0.135f / 0.5f), 4.0f / 255));
}

// Specular direction: a small black glossy quad facing the camera, lit from the side (+X), so that its
// highlight only shows when the shaders take the direction from LightSettings.
TEST_F(LookRender, CustomSpecularDirectionMovesTheHighlight)
{
    Engine::RenderSettings::SetAmbientLight(Black);
    AddCamera({0, 0, -3}, Black);
    GameObject* light = GetWorld().CreateGameObject("Light");
    light->GetTransform().SetEulerAngles({0, 90, 0});
    light->AddComponent<Engine::Light>();
    auto glossy = Standard(Black);
    glossy->EnableKeyword("SPECULAR");
    glossy->SetFloat("_Glossiness", 0.5f);
    AddQuad(glossy, {0, 0, 0}, 0.2f);
    const glm::ivec2 centre{Width / 2, Height / 2};

    // specular direction from the settings, whether the shaders use it, expected highlight (0 to 1)
    const struct {
        glm::vec3 euler;
        bool custom;
        float highlight;
    } cases[] = {
        {{0, 0, 0}, false, 0.0f},   // the side light alone gives no highlight towards the camera
        {{0, 0, 0}, true, 0.5f},    // facing +Z: "_SpecDir" points back at the camera, full highlight
        {{0, 90, 0}, true, 0.0f},   // facing +X: the side again
        {{0, 180, 0}, true, 0.0f},  // facing the camera: the highlight comes from behind the quad
    };
    for (const auto& c : cases) {
        GameObject* object = GetWorld().CreateGameObject("Light Settings");
        object->GetTransform().SetEulerAngles(c.euler);
        object->SetActive(false);
        object->AddComponent<LightSettings>()->useCustomSpecDir = c.custom;
        object->SetActive(true);
        EXPECT_NEAR(Frame().ScreenPixel(centre.x, centre.y).r, c.highlight, 0.04f) << "yaw " << c.euler.y << ", custom " << c.custom;
        GetWorld().DestroyImmediate(object);
    }
}

/// A lookup texture of `n` steps per channel in the Standard shader's layout with `grade` at each texel.
template <class Grade>
std::shared_ptr<Engine::Texture2D> MakeLut(int n, Grade grade)
{
    auto lut = std::make_shared<Engine::Texture2D>(n * n, n);
    const float last = static_cast<float>(n - 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n * n; ++x)
            lut->SetPixel(x, y, grade(Color(static_cast<float>(x % n) / last, static_cast<float>(y) / last, static_cast<float>(x / n) / last, 1)));
    return lut;
}

// Grading: one wall of a known colour filling the screen.
class LookGrading : public LookRender {
protected:
    void SetUp() override
    {
        LookRender::SetUp();
        if (IsSkipped()) return;
        AddCamera({0, 0, 0}, Black);
        m_wall = AddQuad(Standard(Surface), {0, 0, 5}, 20);
    }

    Color Centre() { return Frame().ScreenPixel(Width / 2, Height / 2); }

    const Color Surface{0.25f, 0.5f, 0.75f, 1};
    GameObject* m_wall = nullptr;
};

TEST_F(LookGrading, LookupTextureRecoloursTheSceneByItsIntensity)
{
    auto invert = MakeLut(16, [](const Color& c) { return Color(1 - c.r, 1 - c.g, 1 - c.b, 1); });
    // lookup texture, its steps, intensity, expected colour of the wall
    const struct {
        std::shared_ptr<Engine::Texture2D> lut;
        int steps;
        float intensity;
        Color expected;
    } cases[] = {
        {nullptr, 32, 1.0f, Color(0.25f, 0.5f, 0.75f, 1)},     // no texture: no grading
        {invert, 16, 1.0f, Color(0.75f, 0.5f, 0.25f, 1)},      // fully graded
        {invert, 16, 0.5f, Color(0.5f, 0.5f, 0.5f, 1)},        // half way
        {invert, 16, 0.0f, Color(0.25f, 0.5f, 0.75f, 1)},      // intensity 0 leaves the colour
        {Engine::Texture2D::Load("ColorGradeNeutral"), 32, 1.0f, Color(0.25f, 0.5f, 0.75f, 1)},  // the shipped neutral grade
    };
    LightSettings* settings = AddLightSettings([](LightSettings&) {});
    for (const auto& c : cases) {
        settings->lut = c.lut;
        settings->lutColors = c.steps;
        settings->lutIntensity = c.intensity;
        settings->Apply();
        EXPECT_TRUE(ColorNear(Centre(), c.expected, 4.0f / 255)) << "steps " << c.steps << ", intensity " << c.intensity;
    }
}

TEST_F(LookGrading, ShippedWarmGradeWarmsGreyAndKeepsItsOrder)
{
    m_wall->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    const Color before = Centre();
    AddLightSettings([](LightSettings& s) { s.lut = Engine::Texture2D::Load("ColorGradeWarm"); });
    const Color after = Centre();
    EXPECT_TRUE(ColorNear(before, Color(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_GT(after.r, after.g);
    EXPECT_GT(after.g, after.b);
    EXPECT_GT(after.r - after.b, 0.08f) << "visibly warmer";
}

// Vignette: a camera clearing to `background`, built from a scene-file object with the shipped shader
// and texture.
class LookVignette : public LookRender {
protected:
    GameObject* AddVignetteCamera(nlohmann::json fields, const Color& background = White)
    {
        fields["type"] = "VignetteRenderer";
        fields["shader"] = "Vignette";
        fields["texture"] = {{"texture", "Vignette"}};
        return InstantiateObject(GetWorld(), {{"name", "Main Camera"},
                                              {"tag", "MainCamera"},
                                              {"position", {0, 0, -3}},
                                              {"components",
                                               {{{"type", "Camera"},
                                                 {"clearFlags", "SolidColor"},
                                                 {"backgroundColor", {background.r, background.g, background.b, 1}}},
                                                fields}}});
    }
};

TEST_F(LookVignette, DarkensTheScreensEdgesAndLeavesTheMiddle)
{
    GameObject* camera = AddVignetteCamera({{"tint", {0, 0, 0, 1}}, {"width", 0.5}});
    auto* vignette = camera->GetComponent<VignetteRenderer>();
    FrameImage frame = Frame();
    // The band is width times half the shorter side thick on every edge: 45 pixels here.
    for (const glm::ivec2 edge : {glm::ivec2{0, Height / 2}, {Width - 1, Height / 2}, {Width / 2, 0}, {Width / 2, Height - 1}})
        EXPECT_LT(frame.ScreenPixel(edge.x, edge.y).r, 0.1f) << "edge " << edge.x << ", " << edge.y;
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height / 2), White)) << "middle";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(50, Height / 2), White)) << "past the left band";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Width / 2, Height - 50), White)) << "past the top band";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(30, Height / 2), White, 0.25f)) << "fading towards the inner edge";
    EXPECT_LT(frame.ScreenPixel(30, Height / 2).r, frame.ScreenPixel(40, Height / 2).r) << "darker towards the edge";

    vignette->SetTransparency(0.0f);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(0, Height / 2), White)) << "transparency 0 hides it";
    vignette->SetTransparency(0.5f);
    EXPECT_NEAR(Frame().ScreenPixel(0, Height / 2).r, 0.5f, 0.06f) << "half transparency, half dark";

    vignette->SetTransparency(1.0f);
    vignette->SetWidth(0.2f);
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(30, Height / 2), White)) << "a narrow band stops before 30 pixels";
    EXPECT_LT(frame.ScreenPixel(0, Height / 2).r, 0.1f);
    vignette->SetWidth(0.9f);
    EXPECT_LT(Frame().ScreenPixel(30, Height / 2).r, 0.8f) << "a wide band reaches past 30 pixels";
}

TEST_F(LookVignette, TintAndBlendFactorsShadeTheBand)
{
    // blend source and destination factors, expected colour at the edge of a blue band over red
    const struct {
        nlohmann::json src, dst;
        Color edge;
    } cases[] = {
        {"SrcAlpha", "OneMinusSrcAlpha", Blue},  // the default: the tint covers the edge
        {"One", "One", Color(1, 0, 1, 1)},       // additive
        {"Zero", "One", Red},                    // keeps what is behind
    };
    for (const auto& c : cases) {
        GameObject* camera = AddVignetteCamera({{"tint", {0, 0, 1, 1}}, {"width", 0.5}, {"blendSrc", c.src}, {"blendDst", c.dst}}, Red);
        EXPECT_TRUE(ColorNear(Frame().ScreenPixel(0, Height / 2), c.edge, 0.04f)) << c.src << " " << c.dst;
        GetWorld().DestroyImmediate(camera);
    }
}

// Vertex animation: two quads sharing one mesh, swaying up by 1 m times sin(phase), standing still
// (_Speed 0) with a quarter turn per unit of offset, so offset 1 lifts a quad fully and offset 2 not at all.
TEST_F(LookRender, VertexAnimationPhaseFollowsEachObjectsOffset)
{
    AddCamera({0, 0, -5}, Black);
    auto mesh = Engine::Primitives::CreateMesh(PrimitiveType::Quad);
    mesh->SetUVs(3, std::vector<glm::vec4>(static_cast<std::size_t>(mesh->VertexCount()), glm::vec4(0)));
    Engine::Resources::Add("SwayQuad", mesh);
    auto sway = std::make_shared<Material>(Engine::Shader::Find("VertexAnimation"));
    ASSERT_TRUE(sway->GetShader());
    sway->SetFloat("_Speed", 0.0f);
    sway->SetVector("_Amplitude", {0, 1, 0, 0});
    sway->SetFloat("_OffsetPhase", std::numbers::pi_v<float> / 2);
    Engine::Resources::Add("Sway", sway);
    for (const auto& [x, offset] : {std::pair{-1.0f, 2}, std::pair{1.0f, 1}}) {
        InstantiateObject(GetWorld(), {{"id", "q"},
                                       {"name", "Swaying"},
                                       {"position", {x, 0, 0}},
                                       {"components",
                                        {{{"type", "MeshFilter"}, {"mesh", {{"asset", "SwayQuad"}}}},
                                         {{"type", "MeshRenderer"}, {"materials", {{{"asset", "Sway"}}}}},
                                         {{"type", "VertexAnimationShifter"}, {"filter", {{"ref", "q"}}}, {"offset", offset}}}}});
    }
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(At(frame, {-1, 0, 0}), White)) << "offset 2: half a turn, in place";
    EXPECT_TRUE(ColorNear(At(frame, {-1, 1, 0}), Black));
    EXPECT_TRUE(ColorNear(At(frame, {1, 0.2f, 0}), Black)) << "offset 1: a quarter turn, lifted by 1 m";
    EXPECT_TRUE(ColorNear(At(frame, {1, 1, 0}), White));
    EXPECT_TRUE(mesh->UVs(3).front() == glm::vec4(0)) << "the shared mesh keeps its channel 3";
}

}  // namespace
}  // namespace Look::Testing
