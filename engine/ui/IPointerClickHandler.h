#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnPointerClick callbacks.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called by the UI event system when the press that this element took is released over it again, with no other element having taken over the gesture as a drag.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
