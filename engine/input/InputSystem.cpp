/*
 * Ties Input::Update to the world's input step.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace Engine {

void InputSystem::OnInput(World&) { Input::Update(); }

}  // namespace Engine
