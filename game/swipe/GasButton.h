#pragma once

#include <vector>

#include "engine/event/Delegate.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"

namespace Game {

/// Sits on the hold-to-drive button of the gas panel and relays its presses and releases as
/// process-wide events (separate from TouchHandler's), unchanged and synchronously, in the order of
/// subscription. The vehicles listen: a press opens the throttle, a release closes it.
class GasButton final : public Engine::Component,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler {
private:
    /// The events, raised only here; others subscribe through the sinks below.
    static inline constinit Engine::Event<Engine::UI::PointerEventData&> s_onPointerDown;
    static inline constinit Engine::Event<Engine::UI::PointerEventData&> s_onPointerUp;

public:
    /// Listener of presses on the button.
    class OnPointerDownAction : public Engine::Delegate<void(Engine::UI::PointerEventData&)> {
    public:
        using Delegate::Delegate;
    };
    /// Listener of releases of a press on the button.
    class OnPointerUpAction : public Engine::Delegate<void(Engine::UI::PointerEventData&)> {
    public:
        using Delegate::Delegate;
    };

    /// Raised for every press on a gas button.
    static inline constinit Engine::Sink<Engine::UI::PointerEventData&> OnPointerDownEvent{s_onPointerDown};
    /// Raised when the last finger holding a gas button lets go: while another finger still holds it, a
    /// release keeps the gas on.
    static inline constinit Engine::Sink<Engine::UI::PointerEventData&> OnPointerUpEvent{s_onPointerUp};

    /// UI event system callbacks: raise the matching event with the same record (a release only when it
    /// frees the button).
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    /// Whether a finger (or the mouse) holds this button.
    bool IsHeld() const { return !m_heldPointers.empty(); }

protected:
    /// A button switched off forgets its presses: their releases never reach it.
    void OnDisable() override;

private:
    std::vector<int> m_heldPointers;
};

}  // namespace Game
