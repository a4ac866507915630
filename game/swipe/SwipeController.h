#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Game {

/// A listener of TouchHandler's drags that does nothing with them: subscribed from its first frame
/// until it is destroyed.
class SwipeController final : public Engine::Component {
public:
    /// Receives every drag of the swipe surface; ignores it.
    void OnDrag(Engine::UI::PointerEventData& eventData);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Game
