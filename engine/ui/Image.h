#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

/// A rectangle filled with a colour, optionally tinting a texture. Plain data for the renderer.
/// Content fields: those of Graphic and "texture" (a texture's name in the content folder; "" draws
/// the plain colour).
class Image final : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& t);

    const std::string& Texture() const { return m_texture; }
    void SetTexture(std::string texture) { m_texture = std::move(texture); }

private:
    std::string m_texture;
};

}  // namespace Engine::UI
