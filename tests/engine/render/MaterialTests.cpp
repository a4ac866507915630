// Shaders as parsed from their files, materials and global shader values: plain data, no GPU.

#include <filesystem>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

constexpr const char* Source = R"(// a comment
#pragma queue Transparent
#pragma keywords FOG LUT
#pragma keywords FOG
#pragma property _Color color 1 0.5 0.25 1
#pragma property _Gloss float 0.5
#pragma property _Steps int 4
#pragma property _Offset vector 1 2
#pragma property _MainTex texture black
#pragma blend SrcAlpha _DstFactor
#pragma zwrite off
#pragma ztest always
#pragma cull off
uniform vec4 _Color;
#section vertex
void main() { gl_Position = vec4(a_Position, 1.0); }
#section fragment
out vec4 c;
void main() { c = _Color; }
)";

// Clears the message first, because a test may pass the same string to several calls; whatever it
// holds afterwards comes from this call. A source that can't be parsed gives a null pointer, which
// is what the malformed cases look for.
std::shared_ptr<Shader> Parse(const std::string& text, std::string& error)
{
    error.clear();
    return Shader::FromSource("Test", text, error);
}

TEST(Shader, DirectivesDeclareQueueKeywordsPropertiesAndState)
{
    std::string error;
    auto shader = Parse(Source, error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(shader->RenderQueue(), 3000);
    EXPECT_EQ(shader->Keywords(), (std::vector<std::string>{"FOG", "LUT"}));
    EXPECT_EQ(shader->KeywordIndex("LUT"), 1);
    EXPECT_EQ(shader->KeywordIndex("NOPE"), -1);
    ASSERT_EQ(shader->Properties().size(), 5u);
    const auto* offset = shader->FindProperty(Shader::PropertyToID("_Offset"));
    ASSERT_TRUE(offset);
    // Two numbers are given for a four-component vector, and the rest are filled with zeros: "1 2"
    // becomes (1, 2, 0, 0).
    EXPECT_EQ(offset->defaultValue.vector, glm::vec4(1, 2, 0, 0));
    EXPECT_EQ(shader->FindProperty(Shader::PropertyToID("_MainTex"))->defaultValue.texture, Texture2D::Black());
    const ShaderRenderState& state = shader->RenderState();
    // A blend factor is either a constant or a material property. SrcAlpha resolves at parse time
    // to 5 and leaves propertyId at -1, while _DstFactor stores the property's id, so code using
    // the state has to look at propertyId before it trusts the constant.
    EXPECT_EQ(state.blendSrc.constant, 5);
    EXPECT_EQ(state.blendSrc.propertyId, -1);
    EXPECT_EQ(state.blendDst.propertyId, Shader::PropertyToID("_DstFactor"));
    EXPECT_FALSE(state.zWrite);
    EXPECT_EQ(state.zTest, CompareFunction::Always);
    EXPECT_EQ(state.cull, CullMode::Off);
}

TEST(Shader, StageSourcesDefineTheVariantsKeywordsAndKeepLineNumbers)
{
    std::string error;
    auto shader = Parse(Source, error);
    ASSERT_TRUE(shader) << error;
    // The second argument is a bit mask over the keyword list: bit 0 is FOG and bit 1 is LUT. So
    // 0b10 must define LUT without FOG here, and 0b01 defines FOG in the fragment stage.
    const std::string vertex = shader->StageSource(Shader::Stage::Vertex, 0b10);
    const std::string fragment = shader->StageSource(Shader::Stage::Fragment, 0b01);
    // A search backwards from position 0 can match only at the very start, so this checks a
    // prefix. GLSL ES wants the version directive ahead of everything else, including the keyword
    // defines.
    EXPECT_EQ(vertex.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(vertex.find("#define LUT 1\n"), std::string::npos);
    EXPECT_EQ(vertex.find("#define FOG"), std::string::npos);
    EXPECT_NE(fragment.find("#define FOG 1\n"), std::string::npos);
    EXPECT_NE(vertex.find("in vec3 a_Position;"), std::string::npos);
    EXPECT_EQ(fragment.find("in vec3 a_Position;"), std::string::npos) << "vertex inputs only in the vertex stage";
    EXPECT_EQ(vertex.find("#pragma"), std::string::npos) << "engine directives are taken out";
    EXPECT_NE(vertex.find("#line 16\nvoid main() { gl_Position"), std::string::npos) << "errors point at file lines";
    EXPECT_NE(fragment.find("#line 18\nout vec4 c;"), std::string::npos);
}

TEST(Shader, MalformedSourcesNameTheLine)
{
    // source, expected error
    const std::pair<std::string, std::string> cases[] = {
        {"#section vertex\nvoid main() {}\n", "missing the \"#section fragment\" part"},
        {"#pragma queue Soon\n#section vertex\n#section fragment\n", "line 1: expected \"#pragma queue N\""},
        {"\n#pragma property _X matrix\n#section vertex\n#section fragment\n",
         "line 2: unknown property kind \"matrix\" (float, int, color, vector or texture)"},
        {"#pragma property _X float one\n#section vertex\n#section fragment\n", "line 1: \"one\" is not a number"},
        {"#pragma blend 11 0\n#section vertex\n#section fragment\n",
         "line 1: expected \"#pragma blend SRC DST\" with factors 0-10, BlendMode names or _Properties"},
        {"#section vertex\n#section vertex\n", "line 2: a second vertex section"},
        {"#section geometry\n", "line 1: expected \"#section vertex\" or \"#section fragment\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(text, error));
        EXPECT_EQ(error, expected);
    }
}

// Lines are counted the same way with CR LF endings: the vertex body is the sixth line and the
// fragment body the eighth. The last line has no break in the input, yet comes out with one.
TEST(Shader, IndentedDirectivesCrLfLinesAndALastLineWithoutBreakAreRead)
{
    std::string error;
    auto shader = Parse("  #pragma queue Transparent\r\n\t#pragma keywords FOG\r\n\r\n # section vertex\r\n"
                        "\t #section vertex\r\nvoid main() {}\r\n#section fragment\r\nout vec4 c;",
                        error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(shader->RenderQueue(), 3000);
    EXPECT_EQ(shader->Keywords(), std::vector<std::string>{"FOG"});
    const std::string vertex = shader->StageSource(Shader::Stage::Vertex, 0);
    // A space between the hash and the word makes the fourth line ordinary text, so it is passed
    // on to the stage and opens no section. If it were read as a directive, the fifth line would
    // be a second vertex section and the parse would fail.
    EXPECT_NE(vertex.find("\n\n # section vertex\n#line 6\nvoid main() {}\n"), std::string::npos) << vertex;
    EXPECT_NE(shader->StageSource(Shader::Stage::Fragment, 0).find("#line 8\nout vec4 c;\n"), std::string::npos);

    // Words of a directive are parted by any white space, runs of it included.
    auto spaced = Parse("#pragma\vkeywords \f FOG\t\tLUT \n#section vertex\n#section fragment\n", error);
    ASSERT_TRUE(spaced) << error;
    EXPECT_EQ(spaced->Keywords(), (std::vector<std::string>{"FOG", "LUT"}));
}

TEST(Shader, FindReadsContentShadersOnceAndReportsMissingOnes)
{
    HeadlessWorld world;
    auto standard = Shader::Find("Standard");
    ASSERT_TRUE(standard);
    // Compares pointers: the second call has to hand back the shader that the first one read.
    EXPECT_EQ(Shader::Find("Standard"), standard);
    EXPECT_GE(standard->KeywordIndex("SCREENSPACE_FOG"), 0);
    EXPECT_GE(standard->KeywordIndex("LUT"), 0);
    for (const char* name : {"Unlit", "Sky", "UI", "Vignette"}) EXPECT_TRUE(Shader::Find(name)) << name;
    EXPECT_FALSE(Shader::Find("Nope"));
    // The whole log is compared, so this also proves that the successful lookups above wrote
    // nothing.
    EXPECT_EQ(world.Log().Texts(), (std::vector<std::string>{"Shader Nope not found (shaders/Nope.shader)"}));
    // Ids depend on the name alone and not on a shader or on the string type passed in. That lets
    // materials, globals and parsed blend factors refer to the same property by number.
    EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID(std::string("_Color")));
    EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_MainTex"));
    EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Tint")), "_Tint");
}

TEST(Material, ReadsDeclaredDefaultsUntilSetAndAcrossKinds)
{
    std::string error;
    auto shader = Parse(Source, error);
    Material material(shader);
    EXPECT_EQ(material.GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(material.GetFloat("_Gloss"), 0.5f);
    EXPECT_EQ(material.GetInt("_Steps"), 4);
    EXPECT_TRUE(material.HasProperty("_Gloss"));
    EXPECT_FALSE(material.HasProperty("_Undeclared"));
    // Reading a name that is neither declared nor set is no error: numbers come back as zero and
    // textures as null. HasProperty is the way to tell this from a stored zero.
    EXPECT_EQ(material.GetFloat("_Undeclared"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Undeclared"), nullptr);

    material.SetColor("_Color", Color(0, 1, 0, 1));
    material.SetInt("_Gloss", 3);
    // The value changes kind on reading, not on writing, and goes to the nearest whole number: 2.6
    // gives 3, where cutting off the fraction would give 2.
    material.SetFloat("_Steps", 2.6f);
    material.SetVector("_Undeclared", {1, 2, 3, 4});
    EXPECT_EQ(material.GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(material.GetFloat("_Gloss"), 3.0f) << "an int read as a float";
    EXPECT_EQ(material.GetInt("_Steps"), 3) << "a float read as an int rounds";
    EXPECT_EQ(material.GetColor("_Undeclared"), Color(1, 2, 3, 4)) << "vectors and colours are the same numbers";
    EXPECT_TRUE(material.HasProperty("_Undeclared"));

    EXPECT_EQ(material.RenderQueue(), 3000) << "the shader's queue";
    material.SetRenderQueue(4000);
    EXPECT_EQ(material.RenderQueue(), 4000);
    // A negative queue takes the material's own value away, so the shader's 3000 shows through
    // again.
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), 3000);
}

TEST(Material, CopiesAreIndependentAndKeywordsAreASet)
{
    std::string error;
    Material source(Parse(Source, error));
    source.EnableKeyword("FOG");
    // Enabling twice must leave one entry, or the list compared below would hold FOG two times.
    source.EnableKeyword("FOG");
    source.SetFloat("_Gloss", 0.25f);
    Material copy(source);
    copy.SetFloat("_Gloss", 1.0f);
    copy.DisableKeyword("FOG");
    EXPECT_EQ(source.GetFloat("_Gloss"), 0.25f);
    EXPECT_EQ(source.ShaderKeywords(), (std::vector<std::string>{"FOG"}));
    EXPECT_FALSE(copy.IsKeywordEnabled("FOG"));
    // Values and keywords are copied, but the shader is shared by both materials.
    EXPECT_EQ(copy.GetShader(), source.GetShader());
}

TEST(Material, LoadsFromASettingsDocumentWithTypedProperties)
{
    HeadlessWorld world;
    RegisterRenderTypes();
    // Property kinds can be implied or spelled out. Four bare numbers are read as a colour, a bare
    // number as a float, and null as no texture. An object with one key names the kind for values
    // that would be ambiguous, such as an int or a vector.
    const auto document = nlohmann::json::parse(R"({
        "type": "Material", "shader": "Standard", "renderQueue": 2100, "keywords": ["LUT"],
        "properties": {"_Color": [1, 0, 0, 1], "_Glossiness": 0.5, "_Steps": {"int": 7},
                       "_MainTex_ST": {"vector": [2, 2, 0, 0]}, "_Tint": {"color": "#00FF00"}, "_MainTex": null}
    })");
    std::string error;
    auto material = std::dynamic_pointer_cast<Material>(Resources::FromDocument(document, "Road", error));
    ASSERT_TRUE(material) << error;
    EXPECT_EQ(material->GetShader(), Shader::Find("Standard"));
    EXPECT_EQ(material->RenderQueue(), 2100);
    EXPECT_TRUE(material->IsKeywordEnabled("LUT"));
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(material->GetInt("_Steps"), 7);
    EXPECT_EQ(material->GetVector("_MainTex_ST"), glm::vec4(2, 2, 0, 0));
    EXPECT_EQ(material->GetColor("_Tint"), Color(0, 1, 0, 1));
    EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);

    // document fault, error naming the file, the field and the property
    const std::pair<const char*, const char*> faults[] = {
        {R"({"type": "Material", "shader": "Nope"})",
         "resources/Bad.json: Material, field \"shader\": no shader \"Nope\" in shaders/"},
        {R"({"type": "Material", "properties": {"_Steps": {"int": 1.5}}})",
         "resources/Bad.json: Material, field \"properties\": property \"_Steps\": expected a whole number"},
        {R"({"type": "Material", "properties": {"_MainTex": {"texture": "missing"}}})",
         "resources/Bad.json: Material, field \"properties\": property \"_MainTex\": can't read the texture \"missing\""},
    };
    for (const auto& [text, expected] : faults) {
        // One error string serves all the faults, and only the start of the message is compared,
        // so detail may follow after the expected text. The name "Bad" shows up in the message as
        // resources/Bad.json.
        EXPECT_FALSE(Resources::FromDocument(nlohmann::json::parse(text), "Bad", error));
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(ShaderGlobals, ValuesAndKeywordsPersistUntilChanged)
{
    // Globals are static and shared by the whole process, so values left by another test would
    // make the unset checks below fail.
    ShaderGlobals::Clear();
    EXPECT_FALSE(ShaderGlobals::HasGlobal("_FogStart"));
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.0f);
    ShaderGlobals::SetGlobalFloat("_FogStart", 0.25f);
    // Set by id and read back by name further down, which must reach the same slot.
    ShaderGlobals::SetGlobalInt(Shader::PropertyToID("_LutColors"), 32);
    ShaderGlobals::SetGlobalVector("_SpecDir", {0, 1, 0, 0});
    ShaderGlobals::SetGlobalColor("_FogTopColor", Color(0, 0, 0, 0));
    ShaderGlobals::SetGlobalTexture("_ColorGrade_LUT", nullptr);
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat("_FogStart"), 0.25f);
    EXPECT_EQ(ShaderGlobals::GetGlobalInt("_LutColors"), 32);
    EXPECT_EQ(ShaderGlobals::GetGlobalVector("_SpecDir"), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(ShaderGlobals::GetGlobalColor("_FogTopColor"), Color(0, 0, 0, 0));
    EXPECT_TRUE(ShaderGlobals::HasGlobal("_ColorGrade_LUT")) << "set to no texture still counts as set";
    EXPECT_EQ(ShaderGlobals::GetGlobalTexture("_ColorGrade_LUT"), nullptr);

    const auto before = ShaderGlobals::Version();
    ShaderGlobals::EnableKeyword("LUT");
    ShaderGlobals::EnableKeyword("SCREENSPACE_FOG");
    // Repeated enabling adds no second entry, and disabling a keyword that was never on, as below,
    // is harmless.
    ShaderGlobals::EnableKeyword("LUT");
    EXPECT_EQ(ShaderGlobals::EnabledKeywords(), (std::vector<std::string>{"LUT", "SCREENSPACE_FOG"}));
    ShaderGlobals::DisableKeyword("LUT");
    ShaderGlobals::DisableKeyword("NEVER_ON");
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("LUT"));
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("SCREENSPACE_FOG"));
    // Only growth is checked, so the test doesn't fix how many steps a change may add.
    EXPECT_GT(ShaderGlobals::Version(), before);
    ShaderGlobals::Clear();
    EXPECT_TRUE(ShaderGlobals::EnabledKeywords().empty());
}

TEST(Texture2D, PixelsKeepRowZeroAtTheBottomThroughAPng)
{
    HeadlessWorld world;
    // A 1 x 2 PNG as an image editor writes it, rows top first: red above blue.
    const unsigned char rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::string path = (std::filesystem::temp_directory_path() / "orvik-texture-test.png").string();
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1, 2, 4, rows, 4));
    std::string error;
    auto texture = Texture2D::LoadFromFile(path, error);
    // Removed before the first assertion that can end the test, so a failed load leaves no file
    // behind. The pixel checks still work because the texels were decoded during the load.
    std::filesystem::remove(path);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1)) << "bottom row";
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1, 0, 0, 1)) << "top row";
    // Column 5 clamps to 0 and row -3 to 0, which is the blue bottom pixel.
    EXPECT_EQ(texture->GetPixel(5, -3), Color(0, 0, 1, 1)) << "coordinates clamp to the image";

    EXPECT_FALSE(Texture2D::LoadFromMemory(rows, sizeof(rows), error)) << "not an image";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Texture2D::Load("no-such-texture"));
    ASSERT_FALSE(world.Log().Texts().empty());
    EXPECT_EQ(world.Log().Texts().back().rfind("Can't read the texture textures/no-such-texture.png: ", 0), 0u);
}

/// A content folder of its own with textures/<name>.png files, made current for the test's life.
class TextureFolder {
public:
    // The cache is emptied after the path changes, since a texture loaded earlier under the same
    // name could otherwise be returned in place of this folder's file.
    TextureFolder()
    {
        std::filesystem::create_directories(m_folder / "textures");
        Application::SetContentPath(m_folder.Path().string());
        Texture2D::ClearCache();
    }
    // Undoes the static state that the tests change: deferral goes off, textures from this folder
    // leave the cache and the content path returns to the source tree. The member folder is
    // destroyed after this body, so the path no longer points at it by then.
    ~TextureFolder()
    {
        Texture2D::DeferDecoding(false);
        Texture2D::ClearCache();
        Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
    }
    /// Writes a width x height PNG of one colour; `keepBytes` > 0 cuts the file after that many bytes.
    void WritePng(const std::string& name, int width, int height, std::size_t keepBytes = 0) const
    {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height) * 4, 0);
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;  // opaque red
        const std::string path = Path(name);
        // A fatal assertion returns from this helper alone, not from the test that called it, and
        // needs the function to return void.
        ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4));
        if (keepBytes > 0) std::filesystem::resize_file(path, keepBytes);
    }
    // The content goes under a .png name whatever it is, which gives the loader a file that exists
    // but can't be an image.
    void WriteText(const std::string& name, const std::string& text) const { m_folder.Write("textures/" + name + ".png", text); }
    std::string Path(const std::string& name) const { return (m_folder / "textures" / (name + ".png")).string(); }

private:
    TempFolder m_folder{"textures"};
};

TEST(Texture2D, FileTexelsAreLetGoOfAndReadAgainUnlessCodeChangedThem)
{
    HeadlessWorld world;
    TextureFolder folder;
    folder.WritePng("Red", 3, 2);
    auto texture = Texture2D::Load("Red");
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->HasPixelsInMemory());
    const std::uint64_t version = texture->Version();
    // Releasing succeeds here because the file can supply the same texels again. The next pixel
    // access reads it, and the version stays as it was since the content didn't change.
    EXPECT_TRUE(texture->ReleasePixels());
    EXPECT_FALSE(texture->HasPixelsInMemory());
    EXPECT_EQ(texture->Width(), 3) << "the size stays known";
    EXPECT_EQ(texture->GetPixel(2, 1), Color(1, 0, 0, 1)) << "read again from the file";
    EXPECT_EQ(texture->Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(texture->Version(), version) << "the same texels: nothing to upload again";

    texture->SetPixel(0, 0, Color(0, 1, 0, 1));
    // A refusal protects the edit: dropping the texels and reading the file again would turn the
    // green pixel back to red.
    EXPECT_FALSE(texture->ReleasePixels()) << "the file no longer holds these texels";
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 1, 0, 1));
    Texture2D made(2, 2);
    EXPECT_FALSE(made.ReleasePixels()) << "a texture made in code has no file";
    EXPECT_TRUE(made.HasPixelsInMemory());
}

TEST(Texture2D, DeferredDecodingReadsHeadersAndReportsDamagedTexelsOnce)
{
    HeadlessWorld world;
    TextureFolder folder;
    folder.WritePng("Good", 4, 2);
    // The PNG signature takes 8 bytes and the header chunk 25, so 48 bytes keep those 33 and just
    // 15 bytes of what follows.
    folder.WritePng("Cut", 16, 16, 48);  // the header survives, the image data doesn't
    folder.WriteText("Text", "not an image");

    auto errorsAbout = [&](const std::string& name) {
        int count = 0;
        // Adds the comparison's result, 0 or 1, so a line counts once however often it names the
        // file.
        for (const std::string& line : world.Log().Texts()) count += line.find("textures/" + name + ".png") != std::string::npos;
        return count;
    };
    // Decoded at load (the default, and what the validator relies on): the cut file fails there.
    EXPECT_FALSE(Texture2D::Load("Cut"));
    EXPECT_EQ(errorsAbout("Cut"), 1);

    // Cache and log both start empty again, so the loads below really go to the files and the
    // counts cover the deferred mode alone.
    Texture2D::ClearCache();
    world.Log().Clear();
    Texture2D::DeferDecoding(true);
    auto good = Texture2D::Load("Good");
    ASSERT_TRUE(good);
    EXPECT_FALSE(good->HasPixelsInMemory()) << "only the header read";
    EXPECT_EQ(good->Width(), 4);
    EXPECT_EQ(good->Height(), 2);
    EXPECT_EQ(good->GetPixel(3, 1), Color(1, 0, 0, 1));
    EXPECT_FALSE(Texture2D::Load("Text")) << "a file that is no image still fails at load";
    EXPECT_EQ(errorsAbout("Text"), 1);

    auto cut = Texture2D::Load("Cut");
    ASSERT_TRUE(cut) << "its header is whole";
    EXPECT_EQ(errorsAbout("Cut"), 0);
    EXPECT_EQ(cut->GetPixel(5, 5), Color::White()) << "damaged texels show white";
    EXPECT_EQ(cut->Pixels().size(), 16u * 16u * 4u);
    EXPECT_FALSE(cut->ReleasePixels()) << "kept: reading the file again would fail again";
    EXPECT_EQ(errorsAbout("Cut"), 1) << "reported once";
}

TEST(Texture2D, Alpha8KeepsOneCoverageByteSampledAsWhite)
{
    Texture2D texture(2, 1, TextureFormat::Alpha8, Color(0.2f, 0.3f, 0.4f, 0.6f));
    EXPECT_EQ(texture.BytesPerTexel(), 1);
    ASSERT_EQ(texture.Pixels().size(), 2u);
    // Alpha 0.6 is stored as 0.6 x 255 = 153; red, green and blue are not kept and read back as 1.
    EXPECT_EQ(texture.Pixels()[0], 153);
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1, 1, 1, 153 / 255.0f)) << "colour dropped, alpha kept";
    texture.SetPixel(1, 0, Color(0, 0, 0, 1));
    EXPECT_EQ(texture.Pixels()[1], 255);
    // A 2 x 1 texture holds 2 bytes in this format, while RGBA data for it would be 8. The size
    // must match exactly, and the two-byte list below is accepted.
    EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(8, 0))) << "RGBA bytes are the wrong size";
    EXPECT_TRUE(texture.SetPixels({7, 9}));
    EXPECT_EQ(texture.Pixels()[1], 9);
}

}  // namespace
}  // namespace Engine::Testing
