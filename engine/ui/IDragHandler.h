#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnDrag callbacks.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called by the UI event system when once per frame in which the pointer of a gesture whose drag this element takes has moved, after the drag threshold was passed.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
