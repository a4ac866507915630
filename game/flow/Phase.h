#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Game {

/// The phase a ride has reached (see PhaseController).
enum class Phase { FirstPhase = 0, SecondPhase = 1, ThirdPhase = 2, FourthPhase = 3 };

}  // namespace Game

ENGINE_ENUM_NAMES(Game::Phase, {Game::Phase::FirstPhase, "FirstPhase"}, {Game::Phase::SecondPhase, "SecondPhase"},
                  {Game::Phase::ThirdPhase, "ThirdPhase"}, {Game::Phase::FourthPhase, "FourthPhase"});
