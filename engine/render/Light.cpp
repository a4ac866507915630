/*
 * Exposes the light's fields to content and picks the main light by scanning the current world on
 * each call, so a disabled light drops out at once.
 */
#include "engine/render/Light.h"

#include "engine/scene/World.h"

namespace Engine {

void Light::Reflect(TypeBuilder<Light>& t)
{
    t.Field("type", &Light::m_type);
    t.Field("color", &Light::m_color);
    t.Field("intensity", &Light::m_intensity);
}

Light* Light::Main()
{
    World* world = World::Current();
    if (!world) return nullptr;
    for (Light* light : world->FindObjectsOfType<Light>())
        if (light->IsActiveAndEnabled() && light->Type() == LightType::Directional) return light;
    return nullptr;
}

}  // namespace Engine
