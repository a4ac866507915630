#include "engine/render/Shader.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/FileContents.h"
#include "engine/base/FloatText.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

/// Lets the name table be searched with a string_view without making a string.
struct NameHash {
    using is_transparent = void;
    // The standard guarantees that a string and a string_view of the same characters hash alike,
    // so lookups by either find the same entry.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Both directions of the name table: names[id] is the name whose entry in byName is id. Nothing is
// ever removed, so an id stays valid for the whole run.
struct PropertyIds {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName;
    std::vector<std::string> names;
};

// Built on the first call, so ids can be requested even while other static objects are being
// initialised.
PropertyIds& Ids()
{
    static PropertyIds ids;
    return ids;
}

// Holds only shaders that parsed successfully, by name.
std::unordered_map<std::string, std::shared_ptr<Shader>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<Shader>> cache;
    return cache;
}

// GLSL requires the version directive before everything else, so this must stay at the front of
// StageSource's output. The precisions are spelled out because fragment shaders have no default
// for floats, and sampler3D has none in either stage.
constexpr const char* Header =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler3D;\n";

// Declared in both stages, so a shader file must not declare these again. A uniform used by both
// stages must have the same precision in each, which the shared header ensures.
constexpr const char* Builtins =
    "uniform mat4 _ObjectToWorld;\n"
    "uniform mat4 _WorldToObject;\n"
    "uniform mat4 _MatrixV;\n"
    "uniform mat4 _MatrixP;\n"
    "uniform mat4 _MatrixVP;\n"
    "uniform mat4 _MatrixInvVP;\n"
    "uniform mat4 _MatrixMVP;\n"
    "uniform vec3 _WorldSpaceCameraPos;\n"
    "uniform vec4 _Time;\n"
    "uniform vec4 _ScreenParams;\n"
    "uniform vec4 _ProjectionParams;\n"
    "uniform vec4 _LightDirection;\n"
    "uniform vec4 _LightColor;\n"
    "uniform vec4 _AmbientColor;\n";

// Added to the vertex stage only; in a fragment shader these would be inputs expected from the
// vertex stage.
constexpr const char* VertexInputs =
    "in vec3 a_Position;\n"
    "in vec3 a_Normal;\n"
    "in vec4 a_Color;\n"
    "in vec4 a_TexCoord0;\n"
    "in vec4 a_TexCoord1;\n"
    "in vec4 a_TexCoord2;\n"
    "in vec4 a_TexCoord3;\n";

/// The words of `line`, split at the characters the C locale counts as white space.
std::vector<std::string> Words(std::string_view line)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        while (at < line.size() && space(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !space(line[at])) ++at;
        // Trailing white space ends the loop with an empty run, which isn't a word.
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

bool ParseFloat(const std::string& text, float& out)
{
    return FloatText::Parse(text, out);
}

// Succeeds only if the whole text is a number that fits an int. "12x" returns false although `out`
// has already become 12, so callers must not use `out` after a failure.
bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Tries a number from 0 to 10, then a BlendMode name, then a property name starting with an
// underscore. The second value of the result is the property's id, or -1 when the factor is fixed.
bool ParseBlendFactor(const std::string& word, BlendFactor& out)
{
    int number = 0;
    if (ParseInt(word, number)) {
        if (number < 0 || number > 10) return false;
        out = {number, -1};
        return true;
    }
    for (const auto& [value, name] : EnumTraits<BlendMode>::Values) {
        if (name == word) {
            out = {static_cast<int>(value), -1};
            return true;
        }
    }
    if (!word.empty() && word[0] == '_') {
        out = {1, Shader::PropertyToID(word)};
        return true;
    }
    return false;
}

// Accepts an exact queue name or a plain integer. An offset form such as "Geometry+1" is neither
// and fails.
bool ParseQueue(const std::string& word, int& out)
{
    static const std::pair<const char*, int> named[] = {
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}};
    for (const auto& [name, value] : named) {
        if (word == name) {
            out = value;
            return true;
        }
    }
    return ParseInt(word, out);
}

}  // namespace

// Returns the id of a name, giving an unseen name the next free one. The id is the name's index in
// the list, so the first name gets 0.
int Shader::PropertyToID(std::string_view name)
{
    auto& ids = Ids();
    if (auto it = ids.byName.find(name); it != ids.byName.end()) return it->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

// An id that was never given out yields an empty string. The reference points into the table,
// which may move its strings when a new name is added, so copy the name to keep it.
const std::string& Shader::PropertyName(int id)
{
    static const std::string unknown;
    const auto& names = Ids().names;
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)] : unknown;
}

// Returns nullptr after logging when the file is missing or doesn't parse. Failures aren't cached,
// so the next call reads the file again; a caller that asks every frame should remember the
// failure itself.
std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string relative = "shaders/" + name + ".shader";
    const std::optional<std::string> text = ReadFileContents(Application::ContentPath() + "/" + relative);
    if (!text) {
        Log::Error(ContentText("Shader {} not found ({})", name, relative));
        return nullptr;
    }
    std::string error;
    auto shader = FromSource(name, *text, error);
    if (!shader) {
        Log::Error(FileText(relative, "{}", error));
        return nullptr;
    }
    cache[name] = shader;
    return shader;
}

// Builds a shader without touching the cache. On failure it returns nullptr, with the reason in
// `error`, and the half-filled shader is dropped.
std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& source, std::string& error)
{
    auto shader = std::make_shared<Shader>();
    shader->m_name = name;
    if (!shader->Parse(source, error)) return nullptr;
    return shader;
}

// Shaders still held elsewhere live on; the next Find of the same name reads the file again and
// returns a different object.
void Shader::ClearCache() { Cache().clear(); }

// The index is also the keyword's bit in the mask given to StageSource; -1 means the shader
// doesn't have it.
int Shader::KeywordIndex(std::string_view keyword) const
{
    for (std::size_t i = 0; i < m_keywords.size(); ++i)
        if (m_keywords[i] == keyword) return static_cast<int>(i);
    return -1;
}

// If a property was declared twice, the first declaration is the one found.
const Shader::Property* Shader::FindProperty(int id) const
{
    for (const Property& p : m_properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Goes through the source line by line. Text before the first section is common to both stages,
// and each section runs until the next one or the end of the source. Stops at the first error.
bool Shader::Parse(const std::string& source, std::string& error)
{
    enum class Part { Common, Vertex, Fragment } part = Part::Common;
    int lineNumber = 0;
    bool sawVertex = false, sawFragment = false;
    for (std::size_t at = 0; at < source.size();) {
        // The last line may lack a newline: the search then finds nothing and the line ends at the
        // end of the source.
        const std::size_t end = std::min(source.find('\n', at), source.size());
        std::string_view line(source.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        // Files with Windows line ends would otherwise keep a carriage return on each line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only a line whose first word starts with '#' can be a directive.
        const std::size_t first = line.find_first_not_of(" \t\v\f\r");
        const std::vector<std::string> words = first != std::string::npos && line[first] == '#' ? Words(line) : std::vector<std::string>{};
        if (!words.empty() && words[0] == "#section") {
            if (words.size() != 2 || (words[1] != "vertex" && words[1] != "fragment")) {
                error = ContentText("line {}: expected \"#section vertex\" or \"#section fragment\"", lineNumber);
                return false;
            }
            const bool vertex = words[1] == "vertex";
            if ((vertex && sawVertex) || (!vertex && sawFragment)) {
                error = ContentText("line {}: a second {} section", lineNumber, Cut{words[1]});
                return false;
            }
            part = vertex ? Part::Vertex : Part::Fragment;
            (vertex ? sawVertex : sawFragment) = true;
            (vertex ? m_vertexLine : m_fragmentLine) = lineNumber + 1;
            continue;
        }
        if (words.size() >= 2 && words[0] == "#pragma" && part == Part::Common) {
            bool handled = false;
            static const char* directives[] = {"queue", "keywords", "white_keyword", "property", "blend", "zwrite", "ztest", "cull"};
            for (const char* d : directives) handled = handled || words[1] == d;
            if (handled) {
                if (!ParsePragma(words, lineNumber, error)) return false;
                line = {};  // keeps the line numbers of what follows
            }
        }
        std::string& target = part == Part::Common ? m_common : part == Part::Vertex ? m_vertex : m_fragment;
        target += line;
        target += '\n';
    }
    // If both sections are missing, only the vertex one is reported.
    if (!sawVertex || !sawFragment) {
        error = ContentText("missing the {} part", !sawVertex ? "\"#section vertex\"" : "\"#section fragment\"");
        return false;
    }
    return true;
}

bool Shader::ParsePragma(const std::vector<std::string>& w, int lineNumber, std::string& error)
{
    const std::string& directive = w[1];
    auto fail = [&](const std::string& what) {
        error = ContentText("line {}: {}", lineNumber, what);
        return false;
    };
    if (directive == "queue") {
        if (w.size() != 3 || !ParseQueue(w[2], m_queue)) return fail("expected \"#pragma queue N\"");
    } else if (directive == "keywords") {
        // Repeated keywords are skipped, so each has exactly one index.
        for (std::size_t i = 2; i < w.size(); ++i)
            if (KeywordIndex(w[i]) < 0) m_keywords.push_back(w[i]);
        // Each keyword needs its own bit in a 32-bit mask, so a 33rd would have none.
        if (m_keywords.size() > 32) return fail("more than 32 keywords");
    } else if (directive == "white_keyword") {
        if (w.size() != 4) return fail("expected \"#pragma white_keyword _TextureProperty KEYWORD\"");
        // The keyword is added here if needed, so it doesn't also have to be listed in a keywords
        // line.
        if (KeywordIndex(w[3]) < 0) m_keywords.push_back(w[3]);
        if (m_keywords.size() > 32) return fail("more than 32 keywords");
        m_whiteKeywords.push_back({PropertyToID(w[2]), KeywordIndex(w[3])});
    } else if (directive == "property") {
        if (w.size() < 4) return fail("expected \"#pragma property _Name kind default...\"");
        Property p;
        p.name = w[2];
        p.id = PropertyToID(p.name);
        const std::string& kind = w[3];
        std::vector<float> numbers;
        // Texture defaults are words, so they are left out of the number parsing. This runs before
        // the kind is checked, so an unknown kind with a non-numeric default is reported as a bad
        // number.
        if (kind != "texture") {
            for (std::size_t i = 4; i < w.size(); ++i) {
                float f = 0;
                if (!ParseFloat(w[i], f)) return fail(ContentText("\"{}\" is not a number", Cut{w[i]}));
                numbers.push_back(f);
            }
        }
        // Numbers left out take a fallback, 1 for colours and 0 for the other kinds: "color 1 0"
        // becomes (1, 0, 1, 1) and "vector 2" becomes (2, 0, 0, 0). Surplus numbers are ignored.
        auto at = [&](std::size_t i, float fallback) { return i < numbers.size() ? numbers[i] : fallback; };
        if (kind == "float") p.defaultValue = ShaderValue::Float(at(0, 0));
        else if (kind == "int") p.defaultValue = ShaderValue::Int(static_cast<int>(at(0, 0)));
        else if (kind == "color") p.defaultValue = ShaderValue::FromColor({at(0, 1), at(1, 1), at(2, 1), at(3, 1)});
        else if (kind == "vector") p.defaultValue = ShaderValue::Vector({at(0, 0), at(1, 0), at(2, 0), at(3, 0)});
        else if (kind == "texture") {
            const std::string fill = w.size() > 4 ? w[4] : "white";
            if (fill != "white" && fill != "black") return fail("texture defaults are white or black");
            p.defaultValue = ShaderValue::Texture(fill == "white" ? Texture2D::White() : Texture2D::Black());
        } else {
            return fail(ContentText("unknown property kind \"{}\" (float, int, color, vector or texture)", Cut{kind}));
        }
        m_properties.push_back(std::move(p));
    } else if (directive == "blend") {
        if (w.size() != 4 || !ParseBlendFactor(w[2], m_state.blendSrc) || !ParseBlendFactor(w[3], m_state.blendDst))
            return fail("expected \"#pragma blend SRC DST\" with factors 0-10, BlendMode names or _Properties");
    } else if (directive == "zwrite") {
        if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("expected \"#pragma zwrite on|off\"");
        m_state.zWrite = w[2] == "on";
    } else if (directive == "ztest") {
        static const std::pair<const char*, CompareFunction> tests[] = {
            {"less", CompareFunction::Less}, {"lequal", CompareFunction::LessEqual}, {"equal", CompareFunction::Equal},
            {"greater", CompareFunction::Greater}, {"gequal", CompareFunction::GreaterEqual},
            {"notequal", CompareFunction::NotEqual}, {"always", CompareFunction::Always}, {"never", CompareFunction::Never}};
        bool found = false;
        // A wrong number of words matches no entry, so it ends in the same error as an unknown
        // name.
        for (const auto& [name, value] : tests) {
            if (w.size() == 3 && w[2] == name) {
                m_state.zTest = value;
                found = true;
            }
        }
        if (!found) return fail("expected \"#pragma ztest less|lequal|equal|greater|gequal|notequal|always|never\"");
    } else if (directive == "cull") {
        if (w.size() != 3) return fail("expected \"#pragma cull back|front|off\"");
        if (w[2] == "back") m_state.cull = CullMode::Back;
        else if (w[2] == "front") m_state.cull = CullMode::Front;
        else if (w[2] == "off") m_state.cull = CullMode::Off;
        else return fail("expected \"#pragma cull back|front|off\"");
    }
    return true;
}

// Puts one stage together. The defines come before the common part so that conditionals there and
// in the stage can test them.
std::string Shader::StageSource(Stage stage, std::uint32_t keywordMask) const
{
    std::string out = Header;
    // With keywords A, B and C, mask 5 (binary 101) defines A and C. Bits beyond the last keyword
    // have no effect.
    for (std::size_t i = 0; i < m_keywords.size(); ++i)
        if (keywordMask & (1u << i)) out += "#define " + m_keywords[i] + " 1\n";
    out += Builtins;
    if (stage == Stage::Vertex) out += VertexInputs;
    // The line directives make the compiler number the text as in the shader file, despite
    // everything put in front of it.
    out += "#line 1\n";
    out += m_common;
    out += "#line " + std::to_string(stage == Stage::Vertex ? m_vertexLine : m_fragmentLine) + "\n";
    out += stage == Stage::Vertex ? m_vertex : m_fragment;
    return out;
}

// Null means no shader. A name that Find can't load is an error, and `out` is already null when it
// is thrown.
void FieldCodec<std::shared_ptr<Shader>>::Read(const nlohmann::json& v, std::shared_ptr<Shader>& out, ReadContext&)
{
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) Detail::ThrowKind("a shader name", v);
    out = Shader::Find(v.get<std::string>());
    if (!out) throw ContentError(ContentText("no shader \"{}\" in shaders/", Cut{v.get_ref<const std::string&>()}));
}

// Stores only the name, which Read looks up again through Find.
nlohmann::json FieldCodec<std::shared_ptr<Shader>>::Write(const std::shared_ptr<Shader>& shader)
{
    return shader ? nlohmann::json(shader->Name()) : nlohmann::json(nullptr);
}

}  // namespace Engine
