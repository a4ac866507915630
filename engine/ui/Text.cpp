/*
 * Reflects a text's own fields on top of those inherited from Graphic.
 */
#include "engine/ui/Text.h"

namespace Engine::UI {

void Text::Reflect(TypeBuilder<Text>& t)
{
    t.Base<Graphic>()
        .Field("text", &Text::m_text)
        .Field("font", &Text::m_font)
        .Field("fontSize", &Text::m_fontSize)
        .Field("alignment", &Text::m_alignment);
}

}  // namespace Engine::UI
