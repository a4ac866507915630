/*
 * Stores shader values by property identifier and converts whole sheets to and from JSON. On
 * reading, the shape of each JSON value decides its kind, either directly or through an object
 * whose single key names the kind. Writing puts that key on every numeric kind, so an int or a
 * vector comes back as what it was. Names become identifiers on reading and names again on
 * writing, which keeps the identifiers out of content.
 */
#include "engine/render/ShaderPropertySheet.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentReport.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

void ShaderPropertySheet::Set(int id, ShaderValue value) { m_values[id] = std::move(value); }

const ShaderValue* ShaderPropertySheet::Find(int id) const
{
    auto it = m_values.find(id);
    return it == m_values.end() ? nullptr : &it->second;
}

namespace {

ShaderValue ReadValue(const nlohmann::json& v, ReadContext& context)
{
    // A null still makes an entry, a texture of none, so Has() is true for the property.
    if (v.is_null()) return ShaderValue::Texture(nullptr);
    // A bare 2 becomes a float although it is whole; an int has to be written {"int": 2}. Likewise
    // a bare array is taken as a colour, never as a vector.
    if (v.is_number()) return ShaderValue::Float(v.get<float>());
    if (v.is_array() || v.is_string()) return ShaderValue::FromColor(Detail::ReadColor(v));
    if (v.is_object() && v.size() == 1) {
        const std::string& kind = v.begin().key();
        const nlohmann::json& value = v.begin().value();
        if (kind == "float") {
            if (!value.is_number()) Detail::ThrowKind("a number", value);
            return ShaderValue::Float(value.get<float>());
        }
        if (kind == "int") {
            // Rejects 2.0 as well as 2.5, since JSON numbers with a fraction part are parsed as
            // floating point.
            if (!value.is_number_integer()) Detail::ThrowKind("a whole number", value);
            return ShaderValue::Int(value.get<int>());
        }
        if (kind == "color") return ShaderValue::FromColor(Detail::ReadColor(value));
        if (kind == "vector") return ShaderValue::Vector(Detail::ReadVec<4>(value));
        if (kind == "texture" || kind == "asset") {
            std::shared_ptr<Texture2D> texture;
            // The texture codec gets the whole object, key included, not just the inner value.
            FieldCodec<std::shared_ptr<Texture2D>>::Read(v, texture, context);
            return ShaderValue::Texture(std::move(texture));
        }
    }
    Detail::ThrowKind("a number, a colour, or one of {\"float\"}, {\"int\"}, {\"color\"}, {\"vector\"}, {\"texture\"}", v);
}

}  // namespace

void FieldCodec<ShaderPropertySheet>::Read(const nlohmann::json& v, ShaderPropertySheet& out, ReadContext& context)
{
    if (!v.is_object()) Detail::ThrowKind("an object of property names", v);
    // Filled separately and moved out at the end, so an entry that throws leaves `out` as it was,
    // and a successful read replaces the old entries instead of merging with them.
    ShaderPropertySheet sheet;
    for (auto it = v.begin(); it != v.end(); ++it) {
        try {
            sheet.Set(Shader::PropertyToID(it.key()), ReadValue(it.value(), context));
        } catch (const ContentError& e) {
            // Puts the property's name in front, so the message tells which entry failed.
            throw ContentError(ContentText("property \"{}\": {}", it.key(), e.what()));
        }
    }
    out = std::move(sheet);
}

nlohmann::json FieldCodec<ShaderPropertySheet>::Write(const ShaderPropertySheet& sheet)
{
    nlohmann::json o = nlohmann::json::object();
    // The map's order is arbitrary, but nlohmann::json sorts object keys, so the same sheet gives
    // the same text.
    for (const auto& [id, value] : sheet.Values()) {
        const std::string& name = Shader::PropertyName(id);
        switch (value.kind) {
        case ShaderValueKind::Float: o[name] = {{"float", value.vector.x}}; break;
        case ShaderValueKind::Int: o[name] = {{"int", static_cast<int>(value.vector.x)}}; break;
        case ShaderValueKind::Color: o[name] = {{"color", {value.vector.x, value.vector.y, value.vector.z, value.vector.w}}}; break;
        case ShaderValueKind::Vector: o[name] = {{"vector", {value.vector.x, value.vector.y, value.vector.z, value.vector.w}}}; break;
        case ShaderValueKind::Texture: o[name] = FieldCodec<std::shared_ptr<Texture2D>>::Write(value.texture); break;
        }
    }
    return o;
}

}  // namespace Engine
