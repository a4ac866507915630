#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Game {

/// The four swipe directions. An arrow shows its direction by a rotation about the view axis of the
/// value times 90 degrees, counter-clockwise on the screen.
enum class ArrowDirection { Right = 0, Up = 1, Left = 2, Down = 3 };

}  // namespace Game

ENGINE_ENUM_NAMES(Game::ArrowDirection, {Game::ArrowDirection::Right, "Right"}, {Game::ArrowDirection::Up, "Up"},
                  {Game::ArrowDirection::Left, "Left"}, {Game::ArrowDirection::Down, "Down"});
