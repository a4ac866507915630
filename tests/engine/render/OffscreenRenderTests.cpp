// Offscreen pixel tests: what materials, globals, queues and the overlay do to the frame.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/RenderFixture.h"

namespace Engine::Testing {
namespace {

// Renders small scenes with known colours and compares pixels, often the centre one, with values
// worked out by hand. The helpers put lit or unlit shapes, quads and lights in the world; a test
// then sets material, global or overlay state, calls Frame() and samples the result. Several tests
// change that state between frames, so the order of their steps is part of what they check. The
// inline shaders show by their output colour which variant or value reached them. Overlay tests
// fill a list in screen pixels with y upwards, and the text test measures the bounds of the bright
// pixels.
const Color Red(1, 0, 0, 1), Green(0, 1, 0, 1), Blue(0, 0, 1, 1);

class RenderPixels : public OffscreenRenderTest {
protected:
    // For tests of lighting, ambient and fog: the pixel is this colour times the light that
    // reaches the face. Without a light or ambient it comes out black, so such tests set at least
    // one of them.
    std::shared_ptr<Material> StandardMaterial(const Color& color)
    {
        auto material = std::make_shared<Material>(Shader::Find("Standard"));
        material->SetColor("_Color", color);
        return material;
    }

    // For tests where light must play no part: the centre pixel is expected to equal the colour
    // passed in.
    std::shared_ptr<Material> UnlitMaterial(const Color& color)
    {
        auto material = std::make_shared<Material>(Shader::Find("Unlit"));
        material->SetColor("_Color", color);
        return material;
    }

    // Yaw 0 shines along +z, straight at the face a cube turns to the camera. Turning the light by
    // an angle scales the diffuse part by its cosine, so 60 degrees gives half.
    Light* AddLight(float yawDegrees, float intensity)
    {
        GameObject* object = GetWorld().CreateGameObject("Light");
        object->GetTransform().SetEulerAngles({0, yawDegrees, 0});
        auto* light = object->AddComponent<Light>();
        light->SetIntensity(intensity);
        return light;
    }

    /// A quad facing the camera, `size` metres wide, at depth z.
    GameObject* AddQuad(std::shared_ptr<Material> material, float z, float size = 20.0f)
    {
        GameObject* quad = AddShape(PrimitiveType::Quad, std::move(material), {0, 0, z});
        // The default of 20 is wide enough to cover the centre pixel at the depths used here. A
        // smaller z is nearer to the camera.
        quad->GetTransform().SetLocalScale({size, size, 1});
        return quad;
    }

    const glm::ivec2 Centre{Width / 2, Height / 2};
};

TEST_F(RenderPixels, LitBoxShowsDiffuseLightOverTheBackground)
{
    // light yaw (degrees), intensity, expected red of the face towards the camera (N.L times intensity)
    const struct {
        float yaw, intensity, red;
    } cases[] = {
        {0, 1.0f, 1.0f},   // shining straight at the face
        {60, 1.0f, 0.5f},  // cos 60
        {0, 0.5f, 0.5f},   // half intensity
        {90, 1.0f, 0.0f},  // grazing: only ambient, which is black here
    };
    AddCamera();
    AddShape(PrimitiveType::Cube, StandardMaterial(Red));
    // One light serves all cases and is only turned and dimmed, so no earlier light adds to a
    // later case.
    Light* light = AddLight(0, 1);
    for (const auto& c : cases) {
        light->GetTransform().SetEulerAngles({0, c.yaw, 0});
        light->SetIntensity(c.intensity);
        const FrameImage frame = Frame();
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(Centre.x, Centre.y), Color(c.red, 0, 0, 1))) << "yaw " << c.yaw;
        EXPECT_TRUE(ColorNear(frame.ScreenPixel(3, 3), Blue)) << "background at yaw " << c.yaw;
    }
}

// Programs are built in one burst before a frame draws, hidden renderers' included, and the shader
// compiler's memory is handed back after it: a program needed later still compiles and draws.
TEST_F(RenderPixels, HiddenRenderersProgramsAreBuiltAheadAndLaterCompilesStillWork)
{
    AddCamera();
    AddShape(PrimitiveType::Cube, UnlitMaterial(Red));
    GameObject* hidden = AddShape(PrimitiveType::Cube, StandardMaterial(Green));
    hidden->SetActive(false);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Red));
    const GpuResources& resources = GetRenderer().Resources();
    // Kept as the baseline. The reference above stays on the live counters, so later calls to
    // ProgramBuilds() can be compared with this number.
    const std::size_t built = resources.ProgramBuilds();
    EXPECT_GE(built, 2u) << "the hidden Standard cube's program came with the first frame";

    hidden->SetActive(true);
    // Moved in front of the red cube, whose face is at z -0.5; this one's face is at -1.5 and
    // hides it.
    hidden->GetTransform().SetPosition({0, 0, -1});
    // A light of intensity 0 adds nothing, so the white ambient alone makes the cube show its
    // plain green.
    AddLight(0, 0);
    RenderSettings::SetAmbientLight(Color(1, 1, 1, 1));
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green));
    EXPECT_EQ(resources.ProgramBuilds(), built) << "nothing compiled when it showed";

    // A shader the scene has never used, after the compiler was released.
    auto late = std::make_shared<Material>(ShaderFromSource("Late", R"(
#section vertex
void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#section fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, 1.0) + vec4(1.0, 0.0, 1.0, 0.0); }
)"));
    // Nearer still, so its magenta covers both cubes at the centre.
    AddShape(PrimitiveType::Cube, late, {0, 0, -2});
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(1, 0, 1, 1)));
    // Exactly one more: the new shader's program is built, and the two that exist are used again.
    EXPECT_EQ(resources.ProgramBuilds(), built + 1);
}

TEST_F(RenderPixels, AmbientLightAddsToTheLitColour)
{
    RenderSettings::SetAmbientLight(Color(0.25f, 0.25f, 0.25f, 1));
    AddCamera();
    AddShape(PrimitiveType::Cube, StandardMaterial(Color(1, 1, 1, 1)));
    // The light at 60 degrees gives 0.5 and the ambient 0.25, which makes 0.75 on a white surface.
    AddLight(60, 1);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0.75f, 0.75f, 0.75f, 1)));
}

TEST_F(RenderPixels, MaterialChangesReachTheNextFrame)
{
    AddCamera();
    auto material = UnlitMaterial(Red);
    AddShape(PrimitiveType::Cube, material);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Red));

    // The renderer keeps the same material object, so setting the property is enough and nothing
    // is assigned again.
    material->SetColor("_Color", Green);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green));

    // The texture is multiplied with the colour: 0.5 grey times green gives (0, 0.5, 0).
    material->SetTexture("_MainTex", std::make_shared<Texture2D>(2, 2, Color(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0, 0.5f, 0, 1)));

    material->SetTexture("_MainTex", nullptr);  // back to the declared default, white
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green));
}

TEST_F(RenderPixels, PerRendererMaterialCopyLeavesOthersAlone)
{
    AddCamera({0, 0, -6});
    auto shared = UnlitMaterial(Red);
    GameObject* left = AddShape(PrimitiveType::Cube, shared, {-1, 0, 0});
    AddShape(PrimitiveType::Cube, shared, {1, 0, 0});
    // GetMaterial() gives this renderer a copy of its own. Changing the shared material instead
    // would turn both cubes green.
    left->GetComponent<MeshRenderer>()->GetMaterial()->SetColor("_Color", Green);
    const FrameImage frame = Frame();
    const Camera* camera = Camera::Main();
    // The points are the middles of the front faces, at z -0.5 on cubes one unit deep, so the
    // samples stay on the cubes whatever the perspective does.
    const glm::vec3 l = camera->WorldToScreenPoint({-1, 0, -0.5f}), r = camera->WorldToScreenPoint({1, 0, -0.5f});
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(static_cast<int>(l.x), static_cast<int>(l.y)), Green));
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(static_cast<int>(r.x), static_cast<int>(r.y)), Red));
}

// The keyword picks between two uniforms, so the colour tells which variant ran. _Own is declared
// as a property and has a default of red; _TestGlobal is not declared, which leaves it open to the
// global value.
constexpr const char* KeywordShader = R"(
#pragma keywords GLOBAL_TINT
#pragma property _Own color 1 0 0 1
uniform vec4 _Own;
uniform vec4 _TestGlobal;
#section vertex
void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#section fragment
out vec4 fragColor;
void main()
{
#ifdef GLOBAL_TINT
    fragColor = _TestGlobal;
#else
    fragColor = _Own;
#endif
}
)";

TEST_F(RenderPixels, GlobalValuesAndKeywordsReachTheShader)
{
    AddCamera();
    auto material = std::make_shared<Material>(ShaderFromSource("KeywordTest", KeywordShader));
    AddShape(PrimitiveType::Cube, material);
    ShaderGlobals::SetGlobalColor("_TestGlobal", Green);
    ShaderGlobals::SetGlobalColor("_Own", Blue);  // declared by the shader: the material's value wins

    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Red)) << "keyword off";

    ShaderGlobals::EnableKeyword("GLOBAL_TINT");
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green)) << "global keyword on";

    ShaderGlobals::SetGlobalVector("_TestGlobal", {0, 0, 1, 1});
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Blue)) << "global value changed";

    ShaderGlobals::DisableKeyword("GLOBAL_TINT");
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Red)) << "global keyword off again";

    // The global keyword is off by now, so blue shows that the material's own keyword is enough,
    // with the global value still the one set above.
    material->EnableKeyword("GLOBAL_TINT");
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Blue)) << "material keyword on";

    // The shader doesn't declare this name as a property, yet a value set on the material comes
    // before the global one.
    material->SetColor("_TestGlobal", Green);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green)) << "material value over the global one";
}

// The variant for the white texture writes green instead of white. Otherwise both variants would
// look alike on a white texture and the test couldn't tell which one was used.
constexpr const char* WhiteKeywordShader = R"(
#pragma white_keyword _Tex TEX_WHITE
#pragma property _Tex texture white
uniform sampler2D _Tex;
#section vertex
void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#section fragment
out vec4 fragColor;
void main()
{
#ifdef TEX_WHITE
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);  // marks the variant without the sample
#else
    fragColor = texture(_Tex, vec2(0.5));
#endif
}
)";

TEST_F(RenderPixels, WhiteKeywordIsOnOnlyWhileTheTextureIsThePlainWhiteOne)
{
    // the material's texture, the colour at the centre
    const struct {
        const char* what;
        std::shared_ptr<Texture2D> texture;
        Color expected;
    } cases[] = {
        {"none: the declared white default", nullptr, Green},
        {"a red texture", std::make_shared<Texture2D>(1, 1, Red), Red},
        {"the plain white texture set", Texture2D::White(), Green},
        {"a white texture of its own is sampled", std::make_shared<Texture2D>(1, 1, Color::White()), Color::White()},
        {"black", Texture2D::Black(), Color(0, 0, 0, 1)},
    };
    AddCamera();
    auto shader = ShaderFromSource("WhiteKeywordTest", WhiteKeywordShader);
    // The index is not negative, so the white_keyword line declares the keyword by itself, without
    // a keywords line.
    EXPECT_GE(shader->KeywordIndex("TEX_WHITE"), 0);
    auto material = std::make_shared<Material>(shader);
    AddShape(PrimitiveType::Cube, material);
    for (const auto& c : cases) {
        material->SetTexture("_Tex", c.texture);
        EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), c.expected)) << c.what;
    }

    std::string error;
    // The line names the texture but no keyword, so creation must fail with a message that names
    // the directive.
    EXPECT_FALSE(Shader::FromSource("Bad", "#pragma white_keyword _Tex\n#section vertex\n#section fragment\n", error));
    EXPECT_NE(error.find("white_keyword"), std::string::npos) << error;
}

// Reads one point of the volume for the whole shape, so the centre pixel is the sample at _At and
// the mesh needs no texture coordinates.
constexpr const char* VolumeShader = R"(
uniform sampler3D _Volume;
uniform vec4 _At;
#section vertex
void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#section fragment
out vec4 fragColor;
void main() { fragColor = texture(_Volume, _At.xyz); }
)";

TEST_F(RenderPixels, VolumeSamplerReadsATextureStripAsSideBySideSlices)
{
    // Three slices of 2 x 2 along a 6 x 2 strip; texel (x, y) of slice z is (x, y, z / 2).
    auto strip = std::make_shared<Texture2D>(6, 2);
    // Slice z takes the columns z * 2 and z * 2 + 1 of the strip. Red and green hold the texel's
    // position and blue its slice, so a mixed-up axis shows in the colour.
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) strip->SetPixel(z * 2 + x, y, Color(static_cast<float>(x), static_cast<float>(y), z * 0.5f, 1));
    AddCamera();
    auto material = std::make_shared<Material>(ShaderFromSource("VolumeTest", VolumeShader));
    material->SetTexture("_Volume", strip);
    AddShape(PrimitiveType::Cube, material);
    auto at = [&](glm::ivec3 texel) {
        // Half a texel is added to hit texel centres: texel (1, 1) of slice 2 is read at (0.75,
        // 0.75, 0.833). Each call renders a frame of its own.
        material->SetVector("_At", {(texel.x + 0.5f) / 2, (texel.y + 0.5f) / 2, (texel.z + 0.5f) / 3, 0});
        return Frame().ScreenPixel(Centre.x, Centre.y);
    };

    // Point filtering returns single texels unblended, which the exact comparisons below need.
    strip->SetFilter(FilterMode::Point);
    for (const glm::ivec3 texel : {glm::ivec3{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 2}, {1, 0, 2}})
        EXPECT_TRUE(ColorNear(at(texel), Color(static_cast<float>(texel.x), static_cast<float>(texel.y), texel.z * 0.5f, 1)))
            << "texel " << texel.x << ", " << texel.y << " of slice " << texel.z;

    // Column 5 is 2 * 2 + 1, so this is texel (1, 1) of slice 2, the one read next.
    strip->SetPixel(5, 1, Red);
    EXPECT_TRUE(ColorNear(at({1, 1, 2}), Red)) << "a changed texel is uploaded again";

    // Filtered, half way between slices 0 and 1 (and between the columns) blends in the sampler.
    strip->SetFilter(FilterMode::Bilinear);
    // x 0.5 lies between the two columns, giving red 0.5. y 0.25 is the centre of row 0, so green
    // stays 0. z 1/3 is the border of slices 0 and 1, and the mean of 0 and 0.5 gives blue 0.25.
    material->SetVector("_At", {0.5f, 0.25f, 1.0f / 3, 0});
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0.5f, 0, 0.25f, 1)));
}

TEST_F(RenderPixels, ScreenSpaceFogKeywordTurnsTheStandardShaderToTheFogColour)
{
    AddCamera();
    AddShape(PrimitiveType::Cube, StandardMaterial(Red));
    AddLight(0, 1);
    ShaderGlobals::SetGlobalColor("_FogTopColor", Green);
    ShaderGlobals::SetGlobalColor("_FogBottomColor", Green);
    ShaderGlobals::SetGlobalFloat("_FogStart", 0.0f);
    // Starting at 0 and complete after a tiny length, the fog covers the cube fully. Top and
    // bottom have the same colour, so the height on the screen doesn't matter.
    ShaderGlobals::SetGlobalFloat("_FogLength", 0.0001f);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Red)) << "fog keyword off";
    // The values were already set for the frame before, which stayed red: only the keyword brings
    // the fog in.
    ShaderGlobals::EnableKeyword("SCREENSPACE_FOG");
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Green)) << "fog keyword on";
}

// The blend factors come from two int properties, so a material can change them without another
// shader. Depth writing is off, so these surfaces never hide what is drawn after them, and the
// order of drawing decides the result.
constexpr const char* TransparentShader = R"(
#pragma queue Transparent
#pragma blend _SrcBlend _DstBlend
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _SrcBlend int 5
#pragma property _DstBlend int 10
uniform vec4 _Color;
#section vertex
void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#section fragment
out vec4 fragColor;
void main() { fragColor = _Color; }
)";

TEST_F(RenderPixels, BlendFactorsUseThePlatformNumbering)
{
    // source and destination factor, colour over an opaque red quad
    const struct {
        int src, dst;
        Color expected;
    } cases[] = {
        {5, 10, Color(0.5f, 0.5f, 0, 1)},  // source alpha, one minus source alpha: half green over red
        {1, 1, Color(1, 1, 0, 1)},         // additive
        {2, 0, Color(0, 0, 0, 1)},         // destination colour times green: red * green
        {0, 1, Red},                       // keeps the destination
        {1, 0, Color(0, 1, 0, 0.5f)},      // replaces it (alpha is forced opaque on read-back)
    };
    AddCamera();
    AddQuad(UnlitMaterial(Red), 1.0f);
    auto over = std::make_shared<Material>(ShaderFromSource("TransparentTest", TransparentShader));
    // Half-transparent green. Factors that use the source alpha weigh it by 0.5, while factors of
    // one take the full green: 1 and 1 over red give (1, 1, 0).
    over->SetColor("_Color", Color(0, 1, 0, 0.5f));
    AddQuad(over, 0.0f);
    for (const auto& c : cases) {
        over->SetInt("_SrcBlend", c.src);
        over->SetInt("_DstBlend", c.dst);
        const Color expected(c.expected.r, c.expected.g, c.expected.b, 1);
        EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), expected)) << c.src << " " << c.dst;
    }
}

TEST_F(RenderPixels, TransparentQueuesDrawInQueueOrderThenBackToFront)
{
    AddCamera();
    AddQuad(UnlitMaterial(Red), 2.0f);
    auto shader = ShaderFromSource("TransparentTest", TransparentShader);
    auto nearGreen = std::make_shared<Material>(shader), farBlue = std::make_shared<Material>(shader);
    nearGreen->SetColor("_Color", Color(0, 1, 0, 0.5f));
    farBlue->SetColor("_Color", Color(0, 0, 1, 0.5f));
    AddQuad(nearGreen, 0.0f);
    AddQuad(farBlue, 1.0f);

    // Same queue: the far quad first, the near one over it.
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0.25f, 0.5f, 0.25f, 1), 4.0f / 255));
    // A later queue draws last even though it is farther.
    farBlue->SetRenderQueue(3100);
    // Red, then half green gives (0.5, 0.5, 0), and half blue over that gives (0.25, 0.25, 0.5).
    // In the frame before, blue came first and the end was (0.25, 0.5, 0.25). The wider tolerance
    // allows for rounding in two blends.
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0.25f, 0.25f, 0.5f, 1), 4.0f / 255));
}

TEST_F(RenderPixels, OpaqueQueueDrawsBeforeTransparentWhateverTheOrderOfCreation)
{
    AddCamera();
    auto over = std::make_shared<Material>(ShaderFromSource("TransparentTest", TransparentShader));
    over->SetColor("_Color", Color(0, 1, 0, 0.5f));
    // Created first on purpose. Drawn in this order, the opaque quad would paint over it, as no
    // depth was written, and the pixel would be plain red.
    AddQuad(over, 0.0f);
    AddQuad(UnlitMaterial(Red), 1.0f);
    EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), Color(0.5f, 0.5f, 0, 1)));
}

TEST_F(RenderPixels, ScreenImageDrawsOverTheScene)
{
    AddCamera();
    AddShape(PrimitiveType::Cube, UnlitMaterial(Red));
    GetRenderer().Overlay().AddImage({70, 140}, {110, 180}, Blue);
    // Half red over the blue background gives (0.5, 0, 0.5). The image lies in the corner, away
    // from the cube.
    GetRenderer().Overlay().AddImage({0, 0}, {40, 40}, Color(1, 0, 0, 0.5f));
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 160), Blue)) << "image over the cube";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(20, 20), Color(0.5f, 0, 0.5f, 1))) << "half-transparent image";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(50, 20), Blue)) << "outside both images";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(Centre.x, 200), Red)) << "cube outside the image";
}

TEST_F(RenderPixels, PlainAndTexturedScreenImagesTakeTurnsInOneList)
{
    // Plain images draw with a program that samples nothing, textured ones with the sampling one:
    // alternating in one list, each must still land in its place with its own colours.
    auto halves = std::make_shared<Texture2D>(2, 1);
    halves->SetPixel(0, 0, Green);
    halves->SetPixel(1, 0, Color(1, 0, 1, 1));
    // Keeps the two texels apart, so each half of an image has one flat colour.
    halves->SetFilter(FilterMode::Point);
    AddCamera();
    ScreenDrawList& list = GetRenderer().Overlay();
    list.AddImage({0, 0}, {60, 60}, Red);
    // 60 pixels for two texels: x 60 to 90 is green and 90 to 120 magenta, sampled at 70 and 110.
    list.AddImage({60, 0}, {120, 60}, Color::White(), halves);
    list.AddImage({120, 0}, {180, 60}, Color(1, 1, 0, 1));
    // Half-transparent over blue: the green half becomes (0, 0.5, 0.5) and the magenta half (0.5,
    // 0, 1).
    list.AddImage({0, 100}, {60, 160}, Color(1, 1, 1, 0.5f), halves);
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(30, 30), Red)) << "plain image first";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(70, 30), Green)) << "textured image, left texel";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(110, 30), Color(1, 0, 1, 1))) << "textured image, right texel";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(150, 30), Color(1, 1, 0, 1))) << "plain image after a textured one";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(10, 130), Color(0, 0.5f, 0.5f, 1))) << "half-transparent textured image, left texel";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(50, 130), Color(0.5f, 0, 1, 1))) << "half-transparent textured image, right texel";
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(90, 130), Blue)) << "background between the images";
}

TEST_F(RenderPixels, ScreenImagesOfAlphaZeroAreLeftOutAndFaintOnesDrawn)
{
    // the image's alpha over the whole screen, screen draw calls, the colour over the red cube
    const struct {
        float alpha;
        int draws;
        Color expected;
    } cases[] = {
        {0.0f, 0, Red},
        {-0.5f, 0, Red},  // clamped to 0 by the blend anyway
        {0.2f, 1, Color(0.8f, 0, 0.2f, 1)},
    };
    AddCamera();
    AddShape(PrimitiveType::Cube, UnlitMaterial(Red));
    for (const auto& c : cases) {
        // Empties the list so that the image of the case before can't lie under this one or add to
        // the draw count.
        GetRenderer().Overlay().Clear();
        GetRenderer().Overlay().AddImage({0, 0}, {Width, Height}, Color(0, 0, 1, c.alpha));
        EXPECT_TRUE(ColorNear(Frame().ScreenPixel(Centre.x, Centre.y), c.expected)) << "alpha " << c.alpha;
        // The colour can't tell an image that was left out from one drawn fully transparent, so
        // the draw calls are counted too.
        EXPECT_EQ(GetRenderer().Statistics().screenDrawCalls, c.draws) << "alpha " << c.alpha;
    }
}

/// Bounding box (screen pixels, y up) of the pixels brighter than the background in a region.
struct Box {
    // The bounds start inside out, with the minimum above any coordinate used here, so the first
    // bright pixel sets all four. Until then maxX is -1, which is what Empty() looks at.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
};

Box BrightPixels(const FrameImage& frame)
{
    Box box;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const Color c = frame.ScreenPixel(x, y);
            // Judges by red alone: white text passes, while the blue background with red 0
            // doesn't. Red objects in the scene would count as ink, so the text test adds none.
            if (c.r < 0.5f) continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

TEST_F(RenderPixels, TextLineLandsInItsRectangleAsAligned)
{
    AddCamera();
    const glm::vec2 rectMin(10, 200), rectMax(170, 260);
    const FontAtlas& atlas = Font::Default()->Atlas(28);
    // Measured with the atlas of the size the text is drawn at, so the expected edges follow from
    // the font and aren't fixed numbers.
    const float width = TextLayout::Measure(atlas, "Level 12").x;
    // alignment, expected left edge of the ink (within a few pixels of side bearing)
    const struct {
        TextLayout::HorizontalAlign align;
        float left;
    } cases[] = {
        {TextLayout::HorizontalAlign::Left, rectMin.x},
        {TextLayout::HorizontalAlign::Center, (rectMin.x + rectMax.x - width) / 2},
        {TextLayout::HorizontalAlign::Right, rectMax.x - width},
    };
    for (const auto& c : cases) {
        GetRenderer().Overlay().Clear();
        ScreenDrawList::Text text;
        text.text = "Level 12";
        text.pixelSize = 28;
        text.color = Color(1, 1, 1, 1);
        text.min = rectMin;
        text.max = rectMax;
        text.layout.horizontal = c.align;
        text.layout.vertical = TextLayout::VerticalAlign::Middle;
        GetRenderer().Overlay().AddText(text);
        const Box ink = BrightPixels(Frame());
        // Asserted first, since the bounds of an empty box are only the start values and mean
        // nothing.
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.minX, c.left, 4.0f);
        EXPECT_NEAR(ink.maxX, c.left + width, 5.0f);
        EXPECT_GE(ink.minY, rectMin.y);
        EXPECT_LE(ink.maxY, rectMax.y);
        // The ink is compared with the middle of the rectangle loosely: none of these letters goes
        // below the baseline, so the ink needn't be centred within its line.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2.0f, (rectMin.y + rectMax.y) / 2.0f, 6.0f);
    }
}

TEST_F(RenderPixels, NoCameraClearsToBlack)
{
    // The overlay doesn't depend on a camera: the image must still show on the black screen.
    GetRenderer().Overlay().AddImage({0, 0}, {10, 10}, Green);
    const FrameImage frame = Frame();
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(100, 100), Color(0, 0, 0, 1)));
    EXPECT_TRUE(ColorNear(frame.ScreenPixel(5, 5), Green));
    // One error line says why the screen is black, not one per frame; a camera that comes and goes
    // again brings it back once.
    Frame();
    // The whole line is compared, with the scene's name in it, so other log lines don't count.
    const std::string line = "Scene \"" + GetWorld().ActiveSceneName() + "\" has no active camera: nothing is rendered and the screen stays black";
    EXPECT_EQ(Log().Count(line), 1);
    Camera* camera = AddCamera();
    Frame();
    // Destroyed at once, so the very next frame has no camera. The frame rendered with one in
    // between is what lets the line be logged again, and the two frames after this add one line,
    // not two.
    GetWorld().DestroyImmediate(&camera->GetGameObject());
    Frame();
    Frame();
    EXPECT_EQ(Log().Count(line), 2);
}

}  // namespace
}  // namespace Engine::Testing
