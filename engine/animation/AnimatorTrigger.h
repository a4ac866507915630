#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// Maps a trigger name ("Flip1") to the clip it starts. Content: {"name", "clip"}.
struct AnimatorTrigger {
    std::string name;
    std::string clip;

    static void Reflect(TypeBuilder<AnimatorTrigger>& t)
    {
        t.Field("name", &AnimatorTrigger::name).Field("clip", &AnimatorTrigger::clip);
    }
};

}  // namespace Engine
