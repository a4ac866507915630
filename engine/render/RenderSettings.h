#pragma once

#include <memory>

#include "engine/base/Color.h"

namespace Engine {

class Material;

/// Scene-wide render settings: the sky material that cameras clearing to the sky draw, and the ambient
/// light colour. Process-wide: they persist across scene loads until set again or Reset().
class RenderSettings {
public:
    /// The sky material, or none (cameras then clear to their background colour).
    static const std::shared_ptr<Material>& Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    /// Light every lit surface receives regardless of direction.
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
    /// Back to no sky and the default ambient (0.21, 0.23, 0.26).
    static void Reset();
};

}  // namespace Engine
