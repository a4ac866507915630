/*
 * Reflects an image's texture name on top of the fields inherited from Graphic.
 */
#include "engine/ui/Image.h"

namespace Engine::UI {

void Image::Reflect(TypeBuilder<Image>& t) { t.Base<Graphic>().Field("texture", &Image::m_texture); }

}  // namespace Engine::UI
