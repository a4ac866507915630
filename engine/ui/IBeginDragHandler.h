#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Implemented by components of screen elements that want OnBeginDrag callbacks.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called by the UI event system when the pointer of a gesture whose drag this element takes first moves past the drag threshold, just before the first OnDrag.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
