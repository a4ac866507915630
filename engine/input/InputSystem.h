#pragma once

#include "engine/scene/WorldSystem.h"

namespace Engine {

/// Starts each frame's keyboard and pointer readings (Input::Update) at the frame's input step. Add it
/// to every world that reads keys or axes; the UI event system does the same update on its own, so
/// either one is enough and both together are harmless.
class InputSystem final : public IWorldSystem {
public:
    void OnInput(World& world) override;
};

}  // namespace Engine
