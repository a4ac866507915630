/*
 * Keeps the sky material and ambient colour in one State that the static methods reach through
 * Settings().
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace Engine {
namespace {

constexpr Color DefaultAmbient{0.21f, 0.23f, 0.26f, 1.0f};

struct State {
    std::shared_ptr<Material> skybox;
    Color ambient = DefaultAmbient;
};

State& Settings()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static State state;
    return state;
}

}  // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() { return Settings().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { Settings().skybox = std::move(material); }
Color RenderSettings::AmbientLight() { return Settings().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { Settings().ambient = color; }

void RenderSettings::Reset()
{
    Settings().skybox.reset();
    Settings().ambient = DefaultAmbient;
}

}  // namespace Engine
