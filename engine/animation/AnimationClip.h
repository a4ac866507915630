#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// A named move of transform keyframes with animation events. Content: {"name", "length", "loop",
/// "tracks": [...], "events": [...]}.
struct AnimationClip {
    std::string name;
    /// Seconds; 0 means "up to the last key or event".
    float length = 0.0f;
    /// Looping clips start over at their end; others hold their last pose and stop.
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    /// The clip's duration in seconds: `length`, or the time of its last key or event when that is 0.
    float Duration() const;
    /// Sorts keys and events by time and clamps event times into the clip; the animator calls it once.
    void Prepare();

    static void Reflect(TypeBuilder<AnimationClip>& t)
    {
        t.Field("name", &AnimationClip::name)
            .Field("length", &AnimationClip::length)
            .Field("loop", &AnimationClip::loop)
            .Field("tracks", &AnimationClip::tracks)
            .Field("events", &AnimationClip::events);
    }
};

}  // namespace Engine
