/*
 * Binds C++ types to the name strings that content uses; a string changed here no longer matches
 * content written with the old one.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

void RegisterRenderTypes()
{
    RegisterType<Camera>("Camera");
    RegisterType<Light>("Light");
    RegisterType<MeshFilter>("MeshFilter");
    RegisterType<MeshRenderer>("MeshRenderer");
    RegisterType<Material>("Material");
}

}  // namespace Engine
