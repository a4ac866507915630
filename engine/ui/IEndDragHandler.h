#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnEndDrag callbacks.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called by the UI event system when a dragged gesture that this element took is released, after OnPointerUp.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
