#pragma once

#include "engine/event/Event.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Orvik::Core::Utils {

/// Relays the end of a gift-opening animation: an animation event on the clip's last frame calls
/// OnGiftOpenFinished, which raises OnGiftOpenFinishedEvent.
class GiftAnimatorEventListener final : public Engine::Component {
    // Raised only here; others subscribe through the sink below.
    Engine::Event<> m_onGiftOpenFinished;

public:
    /// Raised once per call of OnGiftOpenFinished.
    const Engine::Sink<> OnGiftOpenFinishedEvent{m_onGiftOpenFinished};

    void OnGiftOpenFinished();

    static void Reflect(Engine::TypeBuilder<GiftAnimatorEventListener>& t)
    {
        t.Method("OnGiftOpenFinished", &GiftAnimatorEventListener::OnGiftOpenFinished);
    }
};

}  // namespace Orvik::Core::Utils
