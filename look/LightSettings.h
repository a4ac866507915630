#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Look {

/// Sets the look of the scene for every material at once: the specular light direction, the two-colour
/// screen-space fog and the colour-grading lookup texture as global shader values and keywords, and the
/// scene's sky material. Applies once, when created; later field changes take effect at the next Apply().
/// The values are process-wide: they outlive the component and the next LightSettings to apply wins.
class LightSettings final : public Engine::Component {
public:
    /// Global int "_UseCustomSpecDir": 1 when the shaders take the highlight direction from "_SpecDir".
    static inline const int UseCustomSpecDir = Engine::Shader::PropertyToID("_UseCustomSpecDir");
    /// Global vector "_SpecDir": the object's negated forward direction, w = 0.
    static inline const int SpecDir = Engine::Shader::PropertyToID("_SpecDir");
    static inline const int FogStartId = Engine::Shader::PropertyToID("_FogStart");
    static inline const int FogTopColorId = Engine::Shader::PropertyToID("_FogTopColor");
    static inline const int FogBottomColorId = Engine::Shader::PropertyToID("_FogBottomColor");
    static inline const int FogLengthId = Engine::Shader::PropertyToID("_FogLength");
    /// Global texture "_ColorGrade_LUT".
    static inline const int LUTTextureId = Engine::Shader::PropertyToID("_ColorGrade_LUT");
    static inline const int LutColors = Engine::Shader::PropertyToID("_LutColors");
    static inline const int LutIntensity = Engine::Shader::PropertyToID("_LutIntensity");

    /// Content fields, in declaration order: the settings below.
    static void Reflect(Engine::TypeBuilder<LightSettings>& t);

    /// Writes every global, the sky material and both keywords, in this order: "_UseCustomSpecDir",
    /// "_SpecDir", "_FogTopColor", "_FogBottomColor", "_LutColors", "_LutIntensity", "_ColorGrade_LUT",
    /// the sky, "LUT", "SCREENSPACE_FOG", "_FogStart", "_FogLength".
    void Apply();
    /// Writes "_SpecDir" from the object's current orientation, whether or not useCustomSpecDir is set.
    void UpdateSpecDir();
    /// Switches "SCREENSPACE_FOG" on or off, then writes the fog start and length.
    void SetFogSettings(bool enabled, float start, float length);
    /// Writes "_FogStart", then "_FogLength" (fractions of the far clip distance, 0 to 1).
    void SetFogValues(float start, float length);

    /// Whether the shaders take the specular direction from this object.
    bool useCustomSpecDir = false;
    /// Whether the screen-space fog is on.
    bool screenSpaceFog = false;
    /// Fog colour at the top and the bottom of the screen; alpha is the fog's strength.
    Engine::Color fogTopColor{0, 0, 0, 0};
    Engine::Color fogBottomColor{0, 0, 0, 0};
    /// Where the fog starts and how far it extends, 0 to 1.
    float fogStart = 0.0f;
    float fogLength = 1.0f;
    /// Sky material of the scene; none clears it.
    std::shared_ptr<Engine::Material> skybox;
    /// Colour-grading lookup texture; none switches grading off.
    std::shared_ptr<Engine::Texture2D> lut;
    /// Strength of the grading, 0 to 1.
    float lutIntensity = 1.0f;
    /// Colour steps per channel of the lookup texture.
    int lutColors = 32;

protected:
    void Awake() override;
};

}  // namespace Look
