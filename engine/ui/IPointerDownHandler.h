#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnPointerDown callbacks.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called by the UI event system when a press lands on the element (or on a child without a handler of its own).
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
