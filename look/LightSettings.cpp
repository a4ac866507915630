/*
 * Pushes the component's fields into global shader state, once from Awake and again whenever Apply
 * is called. The smaller methods write just their own globals, so a caller can refresh the light
 * direction or the fog alone. SetFogSettings and SetFogValues take arguments and leave the fields
 * as they are, so the next Apply brings back the fog from the fields.
 */
#include "look/LightSettings.h"

#include <glm/glm.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/Transform.h"

namespace Look {

using Engine::ShaderGlobals;

void LightSettings::Reflect(Engine::TypeBuilder<LightSettings>& t)
{
    t.Field("useCustomSpecDir", &LightSettings::useCustomSpecDir)
        .Field("screenSpaceFog", &LightSettings::screenSpaceFog)
        .Field("fogTopColor", &LightSettings::fogTopColor)
        .Field("fogBottomColor", &LightSettings::fogBottomColor)
        .Field("fogStart", &LightSettings::fogStart)
        .Field("fogLength", &LightSettings::fogLength)
        .Field("skybox", &LightSettings::skybox)
        .Field("lut", &LightSettings::lut)
        .Field("lutIntensity", &LightSettings::lutIntensity)
        .Field("lutColors", &LightSettings::lutColors);
}

void LightSettings::Awake() { Apply(); }

void LightSettings::Apply()
{
    ShaderGlobals::SetGlobalInt(UseCustomSpecDir, useCustomSpecDir ? 1 : 0);
    UpdateSpecDir();
    ShaderGlobals::SetGlobalColor(FogTopColorId, fogTopColor);
    ShaderGlobals::SetGlobalColor(FogBottomColorId, fogBottomColor);
    ShaderGlobals::SetGlobalInt(LutColors, lutColors);
    ShaderGlobals::SetGlobalFloat(LutIntensity, lutIntensity);
    ShaderGlobals::SetGlobalTexture(LUTTextureId, lut);
    Engine::RenderSettings::SetSkybox(skybox);
    // The keyword follows the texture, so clearing lut and applying again turns the lookup off
    // instead of leaving it on with no texture.
    if (lut) ShaderGlobals::EnableKeyword("LUT");
    else ShaderGlobals::DisableKeyword("LUT");
    SetFogSettings(screenSpaceFog, fogStart, fogLength);
}

void LightSettings::UpdateSpecDir()
{
    const glm::vec3 forward = GetTransform().Forward();
    // An object facing (0, -1, 0) writes (0, 1, 0, 0), which points back against its facing.
    ShaderGlobals::SetGlobalVector(SpecDir, glm::vec4(-forward, 0.0f));
}

void LightSettings::SetFogSettings(bool enabled, float start, float length)
{
    if (enabled) ShaderGlobals::EnableKeyword("SCREENSPACE_FOG");
    else ShaderGlobals::DisableKeyword("SCREENSPACE_FOG");
    SetFogValues(start, length);
}

void LightSettings::SetFogValues(float start, float length)
{
    ShaderGlobals::SetGlobalFloat(FogStartId, start);
    ShaderGlobals::SetGlobalFloat(FogLengthId, length);
}

}  // namespace Look
