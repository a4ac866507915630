/*
 * Ties each look component to the string content files name it by, so a class can be renamed
 * without touching content if its string stays.
 */
#include "look/LookTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "look/LightSettings.h"
#include "look/VertexAnimationShifter.h"
#include "look/VignetteRenderer.h"

namespace Look {

void RegisterLookTypes()
{
    Engine::RegisterRenderTypes();
    Engine::RegisterType<LightSettings>("LightSettings");
    Engine::RegisterType<VignetteRenderer>("VignetteRenderer");
    Engine::RegisterType<VertexAnimationShifter>("VertexAnimationShifter");
}

}  // namespace Look
