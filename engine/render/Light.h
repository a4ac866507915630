#pragma once

#include "engine/base/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Kinds of light the renderer knows.
enum class LightType { Directional = 1 };

/// A directional light shining along its object's forward (+Z). The renderer lights the scene with the
/// first active and enabled directional light; shaders see it as _LightDirection and _LightColor.
class Light final : public Component {
public:
    /// Content fields: "type" ("Directional"), "color", "intensity".
    static void Reflect(TypeBuilder<Light>& t);

    /// The light the renderer uses: the first active, enabled directional light; nullptr when none.
    static Light* Main();

    LightType Type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }

private:
    LightType m_type = LightType::Directional;
    Color m_color = Color::White();
    float m_intensity = 1.0f;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::LightType, {Engine::LightType::Directional, "Directional"});
