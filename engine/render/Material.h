#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPropertySheet.h"
#include "engine/render/Texture2D.h"

namespace Engine {

/// A shader with values for its properties, its own keywords and a render queue. Plain data shared
/// between renderers (std::shared_ptr); MeshRenderer::GetMaterial() gives a renderer its own copy.
/// In content (content/resources/<name>.json):
/// {"type": "Material", "shader": "Standard", "properties": {...}, "keywords": ["A"], "renderQueue": 3000}.
///
/// A property the material doesn't set reads as the shader's declared default; while drawing, a
/// property neither set on the material nor declared by the shader takes the global value
/// (ShaderGlobals), then zero (white for textures).
class Material final : public Object {
public:
    /// A material without a shader (draws nothing until it gets one).
    Material() = default;
    /// A material of `shader` with the shader's defaults.
    explicit Material(std::shared_ptr<Shader> shader);
    /// A copy of `source`: its shader, values, keywords and queue.
    explicit Material(const Material& source);

    /// The shared material of the Standard shader (white) that new primitives get.
    static std::shared_ptr<Material> Default();

    /// Content fields: "shader", "properties", "keywords", "renderQueue".
    static void Reflect(TypeBuilder<Material>& t);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_shader = std::move(shader); }

    /// Sets a value by identifier or name (a value of another kind under the same name is replaced).
    void SetFloat(int id, float value) { m_properties.Set(id, ShaderValue::Float(value)); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value) { m_properties.Set(id, ShaderValue::Int(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetVector(int id, const glm::vec4& value) { m_properties.Set(id, ShaderValue::Vector(value)); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(Shader::PropertyToID(name), value); }
    void SetColor(int id, const Color& value) { m_properties.Set(id, ShaderValue::FromColor(value)); }
    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    /// Sets a texture; none is allowed (samples as the shader's default).
    void SetTexture(int id, std::shared_ptr<Texture2D> value) { m_properties.Set(id, ShaderValue::Texture(std::move(value))); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> value) { SetTexture(Shader::PropertyToID(name), std::move(value)); }

    /// Numbers read across kinds (an int property read as float and back); vectors and colours are the
    /// same four numbers. Unset and undeclared properties read as 0, black or none.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture2D> GetTexture(int id) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    /// True when the material sets the property or its shader declares it.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    /// The material's own values (without the shader's defaults).
    const ShaderPropertySheet& Properties() const { return m_properties; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& ShaderKeywords() const { return m_keywords; }

    /// The queue this material draws in: its own when set (>= 0), otherwise the shader's.
    /// Queues up to 2500 draw opaque front to back, the sky after them, higher queues back to front.
    int RenderQueue() const;
    /// Sets the queue; -1 goes back to the shader's.
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

private:
    /// The material's value or the shader's declared default; nullptr when neither exists.
    const ShaderValue* Lookup(int id) const;

    std::string m_name;
    std::shared_ptr<Shader> m_shader;
    ShaderPropertySheet m_properties;
    std::vector<std::string> m_keywords;
    int m_renderQueue = -1;
};

/// Material fields in content: {"asset": "name"}, a glTF model's material by node,
/// {"model": "models/Bike.gltf", "node": "Frame", "primitive": 0} ("primitive" optional, 0), or by name,
/// {"model": "models/Bike.gltf", "material": "Red"} (see GltfModel); or null.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<Material>& out, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Material>& material);
};

}  // namespace Engine
