/*
 * Resolves material values in two steps: the material's own sheet first, then the default its
 * shader declares. The typed getters all go through Lookup and read the same stored four-number
 * vector or the texture beside it, which is why number kinds can be mixed. The field codec at the
 * end turns content references into shared materials, from an asset or a glTF model, and throws on
 * input it can't use.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/GltfModel.h"

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

// Object is built fresh instead of copied, so the copy doesn't take over the source's base state;
// the shader itself stays shared.
Material::Material(const Material& source)
    : Object(),
      m_name(source.m_name),
      m_shader(source.m_shader),
      m_properties(source.m_properties),
      m_keywords(source.m_keywords),
      m_renderQueue(source.m_renderQueue)
{
}

std::shared_ptr<Material> Material::Default()
{
    static std::shared_ptr<Material> material;
    // A missing shader isn't remembered: the call returns null and the next one looks again. Once
    // made, the material is kept for the rest of the run, and a change to it shows on everything
    // that uses it.
    if (!material) {
        auto shader = Shader::Find("Standard");
        if (!shader) return nullptr;
        material = std::make_shared<Material>(std::move(shader));
        material->SetName("Default-Material");
    }
    return material;
}

void Material::Reflect(TypeBuilder<Material>& t)
{
    t.Field("shader", &Material::m_shader);
    t.Field("properties", &Material::m_properties);
    t.Field("keywords", &Material::m_keywords);
    t.Field("renderQueue", &Material::m_renderQueue);
}

const ShaderValue* Material::Lookup(int id) const
{
    if (const ShaderValue* own = m_properties.Find(id)) return own;
    if (m_shader)
        if (const Shader::Property* declared = m_shader->FindProperty(id)) return &declared->defaultValue;
    return nullptr;
}

float Material::GetFloat(int id) const
{
    const ShaderValue* v = Lookup(id);
    return v ? v->vector.x : 0.0f;
}

int Material::GetInt(int id) const
{
    const ShaderValue* v = Lookup(id);
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3,
    // where a plain cast would give 2 and -2.
    return v ? static_cast<int>(std::lround(v->vector.x)) : 0;
}

glm::vec4 Material::GetVector(int id) const
{
    const ShaderValue* v = Lookup(id);
    return v ? v->vector : glm::vec4(0.0f);
}

Color Material::GetColor(int id) const
{
    const ShaderValue* v = Lookup(id);
    return v ? Color(v->vector) : Color(0, 0, 0, 0);
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const
{
    const ShaderValue* v = Lookup(id);
    return v ? v->texture : nullptr;
}

bool Material::HasProperty(int id) const { return Lookup(id) != nullptr; }

void Material::EnableKeyword(std::string_view keyword)
{
    if (!IsKeywordEnabled(keyword)) m_keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword)
{
    // Removes every match, because a keyword list loaded through Reflect doesn't pass
    // EnableKeyword's duplicate check.
    std::erase_if(m_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

int Material::RenderQueue() const
{
    // Zero counts as a set queue; with -1 and a shader queue of 3000 the result is 3000.
    if (m_renderQueue >= 0) return m_renderQueue;
    return m_shader ? m_shader->RenderQueue() : 2000;
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& v, std::shared_ptr<Material>& out, ReadContext& context)
{
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    // An object with both "asset" and "model" skips this branch and is read as a model reference.
    if (v.is_object() && !v.contains("model")) {
        const auto asset = v.find("asset");
        if (asset == v.end() || !asset->is_string()) Detail::ThrowKind("a material like {\"asset\": \"name\"} or {\"model\": \"path\", \"node\": \"name\"}", v);
        // The cast gives null for an asset of another type, which the next line reports.
        out = std::dynamic_pointer_cast<Material>(context.LoadAsset(asset->get<std::string>()));
        if (!out) throw ContentError(AssetNotA(asset->get_ref<const std::string&>(), "Material"));
        return;
    }
    if (!v.is_object()) Detail::ThrowKind("a material like {\"asset\": \"name\"} or {\"model\": \"path\", \"node\": \"name\"}", v);
    const auto model = Detail::ModelOfReference(v);
    // A "material" name wins: "node" and "primitive" are then not read here.
    if (const auto name = v.find("material"); name != v.end()) {
        if (!name->is_string()) throw ContentError("a model material's \"material\" must be a name string");
        out = model->FindMaterial(name->get<std::string>());
        if (!out) throw ContentError(ContentText("model \"{}\" has no material \"{}\"", model->Path(), Cut{name->get_ref<const std::string&>()}));
        return;
    }
    const auto node = v.find("node");
    if (node == v.end() || !node->is_string()) throw ContentError("a model material needs a \"node\" or \"material\" name string");
    int primitive = 0;
    if (const auto it = v.find("primitive"); it != v.end()) {
        if (!it->is_number_integer()) Detail::ThrowKind("a whole number", *it);
        primitive = it->get<int>();
    }
    out = model->NodeMaterial(node->get<std::string>(), primitive);
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& material)
{
    return material ? nlohmann::json{{"instance", material->InstanceId()}} : nlohmann::json(nullptr);
}

}  // namespace Engine
