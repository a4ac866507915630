// LightSettings: the global values, keywords and sky it writes when created and on Apply().

#include <memory>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture2D.h"
#include "look/LightSettings.h"
#include "look/LookTypes.h"
#include "tests/look/LookContent.h"
#include "tests/support/HeadlessWorld.h"

namespace Look::Testing {
namespace {

using Engine::Color;
using Engine::ShaderGlobals;
using Engine::ShaderValueKind;

// The id must belong to a global that has already been written, because the result of Find is
// dereferenced directly.
ShaderValueKind KindOf(int id) { return ShaderGlobals::Values().Find(id)->kind; }

// Compares with a tolerance because directions built from Euler angles carry rounding: the cosine
// of 90 degrees in floats is a tiny number, not exactly 0.
void ExpectVec4Near(const glm::vec4& actual, const glm::vec4& expected)
{
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// Shader globals, keywords and the sky are static state shared by all tests in the process, so the
// fixture clears them on both sides of each test. The world is a member and is destroyed only
// after TearDown, so its objects are still alive during the last clear.
class LightSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs again for every test in the process, so registering has to tolerate repeated calls.
        // The scene-file test below names the component by its type string.
        RegisterLookTypes();
        ClearLook();
    }
    void TearDown() override { ClearLook(); }

    /// A LightSettings whose fields `configure` sets before the object is activated (and the component created).
    template <class Configure>
    LightSettings* Create(Configure configure, const glm::vec3& eulerDegrees = {0, 0, 0})
    {
        Engine::GameObject* object = m_world.Create("Light Settings");
        // The rotation has to be set before activation, since the specular direction is read from
        // the transform when the component is created.
        object->GetTransform().SetEulerAngles(eulerDegrees);
        // Adding the component to an inactive object holds back its creation hook. On an active
        // object the hook would run inside AddComponent and write the defaults before `configure`
        // had set anything.
        object->SetActive(false);
        auto* settings = object->AddComponent<LightSettings>();
        configure(*settings);
        // The hook runs inside this call, so the globals are already written when Create returns
        // and no step is needed.
        object->SetActive(true);
        return settings;
    }
    LightSettings* Create() { return Create([](LightSettings&) {}); }

    Engine::Testing::HeadlessWorld m_world;
};

TEST_F(LightSettingsTest, NewComponentWritesNoFogNoGradingAndItsDefaults)
{
    // A sky is put in place first so that the null check further down proves it was removed, not
    // merely never set.
    Engine::RenderSettings::SetSkybox(std::make_shared<Engine::Material>(Engine::Shader::Find("Sky")));
    Create();

    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_UseCustomSpecDir"), 0);
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogTopColor"), Color(0, 0, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogBottomColor"), Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.0f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogLength"), 1.0f);
    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_LutColors"), 32);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_LutIntensity"), 1.0f);
    EXPECT_TRUE(ShaderGlobals::HasGlobal("_ColorGrade_LUT")) << "written as no texture";
    EXPECT_EQ(ShaderGlobals::GetGlobalTexture("_ColorGrade_LUT"), nullptr);
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("LUT"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_EQ(Engine::RenderSettings::Skybox(), nullptr) << "no sky material clears the scene's sky";

    // The kinds the shaders declare: ints stay ints.
    EXPECT_EQ(KindOf(LightSettings::UseCustomSpecDir), ShaderValueKind::Int);
    EXPECT_EQ(KindOf(LightSettings::LutColors), ShaderValueKind::Int);
    EXPECT_EQ(KindOf(LightSettings::LutIntensity), ShaderValueKind::Float);
    EXPECT_EQ(KindOf(LightSettings::SpecDir), ShaderValueKind::Vector);
    EXPECT_EQ(KindOf(LightSettings::FogTopColorId), ShaderValueKind::Color);
    EXPECT_EQ(KindOf(LightSettings::LUTTextureId), ShaderValueKind::Texture);
}

TEST_F(LightSettingsTest, EverySettingReachesItsGlobal)
{
    auto sky = std::make_shared<Engine::Material>(Engine::Shader::Find("Sky"));
    // 256 x 16 is 16 slices of 16 x 16 side by side, matching the lutColors of 16 set below.
    auto lut = std::make_shared<Engine::Texture2D>(256, 16);
    // The values differ from the defaults checked in the previous test, such as fogStart 0.25
    // against 0 and lutColors 16 against 32, so a setting that never reached its global can't pass
    // by luck.
    Create([&](LightSettings& s) {
        s.useCustomSpecDir = true;
        s.screenSpaceFog = true;
        s.fogTopColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
        s.fogBottomColor = Color(0.5f, 0.6f, 0.7f, 0.8f);
        s.fogStart = 0.25f;
        s.fogLength = 0.5f;
        s.skybox = sky;
        s.lut = lut;
        s.lutIntensity = 0.4f;
        s.lutColors = 16;
    });

    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_UseCustomSpecDir"), 1);
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogTopColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogBottomColor"), Color(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.25f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogLength"), 0.5f);
    EXPECT_EQ(ShaderGlobals::GetGlobalTexture("_ColorGrade_LUT"), lut);
    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_LutColors"), 16);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_LutIntensity"), 0.4f);
    // No field asks for this keyword directly; it goes on because a lookup texture is set.
    // SCREENSPACE_FOG below follows its own bool.
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("LUT"));
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_EQ(Engine::RenderSettings::Skybox(), sky);
}

// The expected vector is minus the object's forward axis, with w = 0 as for a direction. For Euler
// (90, 0, 0) forward +Z turns to (0, -1, 0), and negating it gives (0, 1, 0, 0).
TEST_F(LightSettingsTest, SpecDirIsTheNegatedWorldForward)
{
    // object rotation (Euler degrees), expected "_SpecDir"
    const struct {
        glm::vec3 euler;
        glm::vec4 specDir;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -1, 0}},   // forward +Z
        {{90, 0, 0}, {0, 1, 0, 0}},   // faced straight down
        {{-90, 0, 0}, {0, -1, 0, 0}}, // faced straight up
        {{0, 90, 0}, {-1, 0, 0, 0}},  // turned to +X
        {{0, 0, 45}, {0, 0, -1, 0}},  // rolling doesn't move forward
    };
    for (const auto& c : cases) {
        // Written whether or not the shaders are told to use it.
        Create([](LightSettings&) {}, c.euler);
        // Objects from earlier cases stay in the world, so this also relies on the newest creation
        // overwriting the shared global.
        ExpectVec4Near(ShaderGlobals::GetGlobalVector("_SpecDir"), c.specDir);
        EXPECT_EQ(ShaderGlobals::GetGlobalInt("_UseCustomSpecDir"), 0);
    }
}

TEST_F(LightSettingsTest, SpecDirFollowsTheParentsTurnAndUpdateSpecDirRereadsIt)
{
    Engine::GameObject* parent = m_world.Create("Rig");
    parent->GetTransform().SetEulerAngles({0, 180, 0});
    LightSettings* settings = Create();
    // Passing false keeps the local rotation, so the child takes on the parent's half turn.
    // Keeping the world rotation instead would leave its forward at +Z and the test would show no
    // change.
    settings->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectVec4Near(ShaderGlobals::GetGlobalVector("_SpecDir"), {0, 0, -1, 0});  // written at creation, before re-parenting

    // Forward is now -Z, so its negation is +Z. The explicit call is needed because re-parenting
    // by itself writes no global.
    settings->UpdateSpecDir();
    ExpectVec4Near(ShaderGlobals::GetGlobalVector("_SpecDir"), {0, 0, 1, 0});
}

TEST_F(LightSettingsTest, EmptyLutAndSkyClearWhatAnEarlierSettingsWrote)
{
    auto lut = std::make_shared<Engine::Texture2D>(1024, 32);
    Create([&](LightSettings& s) {
        s.lut = lut;
        s.skybox = std::make_shared<Engine::Material>(Engine::Shader::Find("Sky"));
        s.screenSpaceFog = true;
    });
    // Stops the test here if the first settings never switched the keyword on, since the checks
    // for it being off would then prove nothing.
    ASSERT_TRUE(ShaderGlobals::IsKeywordEnabled("LUT"));

    // The first component is still alive; the second one wins because it is created later and
    // writes everything, including its empty texture and sky.
    Create([](LightSettings& s) {
        s.lutIntensity = 0.3f;
        s.lutColors = 8;
    });
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("LUT"));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_TRUE(ShaderGlobals::HasGlobal("_ColorGrade_LUT"));
    EXPECT_EQ(ShaderGlobals::GetGlobalTexture("_ColorGrade_LUT"), nullptr);
    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_LutColors"), 8) << "written without a lookup texture too";
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_LutIntensity"), 0.3f);
    EXPECT_EQ(Engine::RenderSettings::Skybox(), nullptr);
}

TEST_F(LightSettingsTest, FieldChangesWaitForApplyAndTheValuesOutliveTheComponent)
{
    LightSettings* settings = Create();
    settings->fogStart = 0.6f;
    settings->screenSpaceFog = true;
    // A step gives any per-frame update its chance to run, and the globals must still hold the
    // values from creation.
    m_world.Step();
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.0f);
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));

    settings->Apply();
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.6f);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));

    // Destroys the object at once, so `settings` dangles from here on and only the globals may be
    // read. Because they survive, the fixture has to clear them itself.
    m_world.GetWorld().DestroyImmediate(&settings->GetGameObject());
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.6f);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
}

TEST_F(LightSettingsTest, SetFogSettingsSwitchesTheKeywordAndWritesStartAndLength)
{
    LightSettings* settings = Create();
    settings->SetFogSettings(true, 0.2f, 0.7f);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.2f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogLength"), 0.7f);
    // Turning the fog off still writes the numbers: the length goes from 0.7 to 0.3 although the
    // keyword is now disabled.
    settings->SetFogSettings(false, 0.1f, 0.3f);
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogLength"), 0.3f);
}

TEST_F(LightSettingsTest, SceneFileSetsTheFieldsByTheirNames)
{
    auto sky = std::make_shared<Engine::Material>(Engine::Shader::Find("Sky"));
    // Must come before the object is built, so that the asset name in the JSON resolves to this
    // very material; the sky check below compares pointers.
    Engine::Resources::Add("TestSky", sky);
    // Fields and rotation from the file have to be in place before the creation hook runs inside
    // this call, as nothing here calls Apply. A faulty document is reported by the helper as a
    // failed expectation.
    InstantiateObject(m_world.GetWorld(), nlohmann::json::parse(R"({
        "name": "Light Settings", "rotation": [90, 0, 0],
        "components": [{"type": "LightSettings", "useCustomSpecDir": true, "screenSpaceFog": true,
                        "fogTopColor": [1, 0, 0, 1], "fogBottomColor": [0, 0, 1, 1], "fogStart": 0.1, "fogLength": 0.4,
                        "skybox": {"asset": "TestSky"}, "lut": {"texture": "ColorGradeWarm"},
                        "lutIntensity": 0.75, "lutColors": 32}]})"));

    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_UseCustomSpecDir"), 1);
    // The file's 90 degree pitch points forward straight down, so the negated direction is
    // straight up.
    ExpectVec4Near(ShaderGlobals::GetGlobalVector("_SpecDir"), {0, 1, 0, 0});
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogTopColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogBottomColor"), Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.1f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_FogLength"), 0.4f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_LutIntensity"), 0.75f);
    EXPECT_EQ(Engine::RenderSettings::Skybox(), sky);
    const auto lut = ShaderGlobals::GetGlobalTexture("_ColorGrade_LUT");
    // An assertion rather than an expectation, because the size checks below dereference the
    // texture.
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->Width(), 32 * 32) << "32 slices of 32 x 32";
    EXPECT_EQ(lut->Height(), 32);
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("LUT"));
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
}

}  // namespace
}  // namespace Look::Testing
