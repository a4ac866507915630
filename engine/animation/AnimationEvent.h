#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// Calls a method by name at a clip time, on every component of the animator's object that registered
/// a method of that name (TypeBuilder::Method). Content: {"time", "method"}.
struct AnimationEvent {
    /// Seconds from the start of the clip; clamped into the clip.
    float time = 0.0f;
    std::string method;

    static void Reflect(TypeBuilder<AnimationEvent>& t)
    {
        t.Field("time", &AnimationEvent::time).Field("method", &AnimationEvent::method);
    }
};

}  // namespace Engine
