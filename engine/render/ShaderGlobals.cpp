/*
 * Holds the process-wide shader values and keywords in one state object, together with a counter
 * that tells when they changed. Setters wrap their argument in a ShaderValue of the matching kind
 * and store it through Put; the overloads taking a name first turn it into an identifier. Getters
 * look the value up by name and read its vector or texture without checking the kind, so a colour
 * can be read back as a vector. Stored values, real keyword changes and Clear all raise the
 * counter.
 */
#include "engine/render/ShaderGlobals.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

struct State {
    ShaderPropertySheet values;
    std::vector<std::string> keywords;
    std::uint64_t version = 0;
};

// Built on the first call, so static initialisers elsewhere can use the globals whatever order
// they run in.
State& Globals()
{
    static State state;
    return state;
}

// The version rises even when the new value equals the old one, as the two are not compared.
void Put(int id, ShaderValue value)
{
    Globals().values.Set(id, std::move(value));
    ++Globals().version;
}

const ShaderValue* Get(std::string_view name) { return Globals().values.Find(Shader::PropertyToID(name)); }

}  // namespace

void ShaderGlobals::SetGlobalFloat(int id, float value) { Put(id, ShaderValue::Float(value)); }
void ShaderGlobals::SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(Shader::PropertyToID(name), value); }
void ShaderGlobals::SetGlobalInt(int id, int value) { Put(id, ShaderValue::Int(value)); }
void ShaderGlobals::SetGlobalInt(std::string_view name, int value) { SetGlobalInt(Shader::PropertyToID(name), value); }
void ShaderGlobals::SetGlobalVector(int id, const glm::vec4& value) { Put(id, ShaderValue::Vector(value)); }
void ShaderGlobals::SetGlobalVector(std::string_view name, const glm::vec4& value)
{
    SetGlobalVector(Shader::PropertyToID(name), value);
}
void ShaderGlobals::SetGlobalColor(int id, const Color& value) { Put(id, ShaderValue::FromColor(value)); }
void ShaderGlobals::SetGlobalColor(std::string_view name, const Color& value) { SetGlobalColor(Shader::PropertyToID(name), value); }
void ShaderGlobals::SetGlobalTexture(int id, std::shared_ptr<Texture2D> value) { Put(id, ShaderValue::Texture(std::move(value))); }
void ShaderGlobals::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> value)
{
    SetGlobalTexture(Shader::PropertyToID(name), std::move(value));
}

float ShaderGlobals::GetGlobalFloat(std::string_view name)
{
    const ShaderValue* v = Get(name);
    return v ? v->vector.x : 0.0f;
}

int ShaderGlobals::GetGlobalInt(std::string_view name)
{
    const ShaderValue* v = Get(name);
    // Ints are kept as floats in x, so this rounds to the nearest whole number; a global set as
    // the float 2.6 reads as 3.
    return v ? static_cast<int>(std::lround(v->vector.x)) : 0;
}

glm::vec4 ShaderGlobals::GetGlobalVector(std::string_view name)
{
    const ShaderValue* v = Get(name);
    return v ? v->vector : glm::vec4(0.0f);
}

Color ShaderGlobals::GetGlobalColor(std::string_view name)
{
    const ShaderValue* v = Get(name);
    return v ? Color(v->vector) : Color(0, 0, 0, 0);
}

std::shared_ptr<Texture2D> ShaderGlobals::GetGlobalTexture(std::string_view name)
{
    const ShaderValue* v = Get(name);
    // Null means either unset or set to none; HasGlobal tells the two apart.
    return v ? v->texture : nullptr;
}

bool ShaderGlobals::HasGlobal(std::string_view name) { return Get(name) != nullptr; }

void ShaderGlobals::EnableKeyword(std::string_view keyword)
{
    // Keeps the list free of duplicates, and leaves the version alone when nothing changes.
    if (IsKeywordEnabled(keyword)) return;
    Globals().keywords.emplace_back(keyword);
    ++Globals().version;
}

void ShaderGlobals::DisableKeyword(std::string_view keyword)
{
    if (std::erase_if(Globals().keywords, [&](const std::string& k) { return k == keyword; }) > 0) ++Globals().version;
}

bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword)
{
    const auto& k = Globals().keywords;
    return std::find(k.begin(), k.end(), keyword) != k.end();
}

const std::vector<std::string>& ShaderGlobals::EnabledKeywords() { return Globals().keywords; }
const ShaderPropertySheet& ShaderGlobals::Values() { return Globals().values; }
std::uint64_t ShaderGlobals::Version() { return Globals().version; }

void ShaderGlobals::Clear()
{
    Globals().values.Clear();
    Globals().keywords.clear();
    // The version goes on rising instead of restarting at 0, so a number remembered from before
    // the clear can't match by chance.
    ++Globals().version;
}

}  // namespace Engine
