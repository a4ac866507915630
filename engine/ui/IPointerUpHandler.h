#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnPointerUp callbacks.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called by the UI event system when the press that this element took is released, wherever the pointer is then.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
