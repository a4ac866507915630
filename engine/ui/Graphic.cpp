/*
 * Lists the content fields shared by drawn elements and answers hit tests through the
 * RectTransform on the same object.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Graphic::Reflect(TypeBuilder<Graphic>& t)
{
    t.Field("color", &Graphic::m_color).Field("raycastTarget", &Graphic::m_raycastTarget);
}

bool Graphic::IsHitAt(glm::vec2 canvasPoint) const
{
    if (!m_raycastTarget || !IsActiveAndEnabled()) return false;
    const RectTransform* rect = GetComponent<RectTransform>();
    // An object without a RectTransform is never hit.
    return rect && rect->ContainsCanvasPoint(canvasPoint);
}

}  // namespace Engine::UI
