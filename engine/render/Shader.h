#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ShaderRenderState.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

/// A GLSL ES 3.00 program as written in content/shaders/<name>.shader. Plain data: parsing happens here,
/// compiling in the renderer, one variant per combination of the shader's keywords that is switched on.
///
/// File layout: a common part, then "#section vertex" and "#section fragment"; each stage is compiled
/// from the common part followed by its section. Don't write #version: the engine puts
/// "#version 300 es", default precisions, "#define KEYWORD 1" for each keyword on, and the built-ins:
///  - vertex inputs a_Position (vec3), a_Normal (vec3), a_Color (vec4), a_TexCoord0..a_TexCoord3 (vec4);
///  - uniforms _ObjectToWorld, _WorldToObject, _MatrixV, _MatrixP, _MatrixVP, _MatrixInvVP, _MatrixMVP
///    (mat4), _WorldSpaceCameraPos (vec3), _Time (t/20, t, 2t, 3t in scaled seconds), _ScreenParams
///    (width, height, 1 + 1/width, 1 + 1/height), _ProjectionParams (1, near, far, 1/far),
///    _LightDirection (towards the main directional light), _LightColor (colour times intensity),
///    _AmbientColor.
/// Directives in the common part (each on its own line):
///  - "#pragma queue N" (or Background, Geometry, AlphaTest, Transparent, Overlay): the render queue;
///  - "#pragma keywords A B": the keywords that select variants;
///  - "#pragma property _Name float|int|color|vector|texture default...": declared properties and their
///    defaults ("texture white" or "texture black");
///  - "#pragma blend SRC DST": factors as numbers 0-10, BlendMode names or int property names;
/// A `sampler3D` uniform takes a texture property like a `sampler2D` one, read as a volume of square
/// slices side by side along the texture's width (GlVolumeTexture), e.g. a colour lookup strip.
///  - "#pragma zwrite on|off", "#pragma ztest less|lequal|equal|greater|gequal|always",
///    "#pragma cull back|front|off".
class Shader final : public Object {
public:
    /// A property the shader declares, with the value a new material starts from.
    struct Property {
        std::string name;
        int id = -1;
        ShaderValue defaultValue;
    };
    /// Which program stage a source is for.
    enum class Stage { Vertex, Fragment };

    /// The shader of content/shaders/<name>.shader, read once per run and shared; nullptr with an error
    /// line naming the file and the fault when it is missing or malformed.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// Parses a shader from text; nullptr and `error` (with the line number) when malformed.
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& source, std::string& error);
    /// Forgets the shaders Find() read.
    static void ClearCache();

    /// The process-wide identifier of a property name; the same name always gives the same number.
    static int PropertyToID(std::string_view name);
    /// The name behind an identifier ("" for unknown identifiers).
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return m_name; }
    /// The queue a material of this shader draws in unless it sets its own.
    int RenderQueue() const { return m_queue; }
    /// The declared keywords, in declaration order (at most 32).
    const std::vector<std::string>& Keywords() const { return m_keywords; }
    /// Position of a keyword among Keywords(), or -1 when the shader doesn't use it.
    int KeywordIndex(std::string_view keyword) const;
    /// A keyword the renderer switches on while a texture property resolves to the plain white texture
    /// (`#pragma white_keyword _Property KEYWORD`), so that the variant can leave out a sample whose
    /// result it knows.
    struct WhiteKeyword {
        int propertyId = -1;
        int keyword = -1;
    };
    const std::vector<WhiteKeyword>& WhiteKeywords() const { return m_whiteKeywords; }
    const std::vector<Property>& Properties() const { return m_properties; }
    /// The declared property with this identifier, or nullptr.
    const Property* FindProperty(int id) const;
    const ShaderRenderState& RenderState() const { return m_state; }

    /// Full GLSL source of one stage of the variant whose keywords are the bits of `keywordMask`
    /// (bit i is Keywords()[i]).
    std::string StageSource(Stage stage, std::uint32_t keywordMask) const;

private:
    bool Parse(const std::string& source, std::string& error);
    /// One engine directive, `w` its words ("#pragma", the directive, its arguments).
    bool ParsePragma(const std::vector<std::string>& w, int lineNumber, std::string& error);

    std::string m_name;
    std::string m_common;
    std::string m_vertex;
    std::string m_fragment;
    int m_vertexLine = 1;
    int m_fragmentLine = 1;
    int m_queue = 2000;
    std::vector<std::string> m_keywords;
    std::vector<WhiteKeyword> m_whiteKeywords;
    std::vector<Property> m_properties;
    ShaderRenderState m_state;
};

/// Shader fields in content: the shader's name ("Standard") or null.
template <>
struct FieldCodec<std::shared_ptr<Shader>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<Shader>& out, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Shader>& shader);
};

}  // namespace Engine
