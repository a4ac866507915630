#pragma once

#include "engine/event/Delegate.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"

namespace Game {

/// Sits on the swipe surface of the touch panel and relays the pointer callbacks the UI event system
/// delivers to it as process-wide events, unchanged and synchronously, to every subscriber in the order
/// of subscription. Keeps no state and interprets nothing. The events outlive scene loads: listeners
/// subscribe when they first become active and unsubscribe when destroyed.
class TouchHandler final : public Engine::Component,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IPointerDownHandler,
                           public Engine::UI::IPointerUpHandler {
private:
    /// The events, raised only here; others subscribe through the sinks below.
    static inline constinit Engine::Event<Engine::UI::PointerEventData&> s_onDrag;
    static inline constinit Engine::Event<Engine::UI::PointerEventData&> s_onPointerDown;
    static inline constinit Engine::Event<Engine::UI::PointerEventData&> s_onPointerUp;

public:
    /// Listener of drag movements; the pointer record may be read during the call only.
    class OnDragAction : public Engine::Delegate<void(Engine::UI::PointerEventData&)> {
    public:
        using Delegate::Delegate;
    };
    /// Listener of presses on the surface.
    class OnPointerDownAction : public Engine::Delegate<void(Engine::UI::PointerEventData&)> {
    public:
        using Delegate::Delegate;
    };
    /// Listener of releases of presses that began on the surface.
    class OnPointerUpAction : public Engine::Delegate<void(Engine::UI::PointerEventData&)> {
    public:
        using Delegate::Delegate;
    };

    /// Raised for every drag movement that started on a surface; carries the delta since the last one.
    static inline constinit Engine::Sink<Engine::UI::PointerEventData&> OnDragEvent{s_onDrag};
    /// Raised for every press on a surface.
    static inline constinit Engine::Sink<Engine::UI::PointerEventData&> OnPointerDownEvent{s_onPointerDown};
    /// Raised for every release of a press that began on a surface.
    static inline constinit Engine::Sink<Engine::UI::PointerEventData&> OnPointerUpEvent{s_onPointerUp};

    /// UI event system callbacks: raise the matching event with the same record.
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
};

}  // namespace Game
