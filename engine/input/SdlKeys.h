#pragma once

#include "engine/input/KeyCode.h"

namespace Engine {

/// Maps an SDL key code (SDL_Keycode) to ours; KeyCode::None for keys we don't track. Part of the
/// window module: headless programs neither link nor need it.
KeyCode KeyCodeFromSdl(int sdlKey);

}  // namespace Engine
