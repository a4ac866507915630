#pragma once

#include <string_view>
#include <utility>

#include "engine/reflect/EnumTraits.h"

namespace Engine {

/// The mix groups every voice plays through: its own group's volume, then Master's. Music and
/// Effects are the two the player's settings switch.
enum class AudioGroup { Master = 0, Music = 1, Effects = 2 };

/// Number of AudioGroup values.
inline constexpr int AudioGroupCount = 3;

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::AudioGroup, {Engine::AudioGroup::Master, "Master"}, {Engine::AudioGroup::Music, "Music"},
                  {Engine::AudioGroup::Effects, "Effects"});
