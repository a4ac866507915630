#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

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
    std::erase_if(m_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

int Material::RenderQueue() const
{
    if (m_renderQueue >= 0) return m_renderQueue;
    return m_shader ? m_shader->RenderQueue() : 2000;
}

}  // namespace Engine
