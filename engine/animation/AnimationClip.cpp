/*
 * Works out how long a clip lasts and puts its content in the time order that playback relies on.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

float AnimationClip::Duration() const
{
    if (length > 0.0f) return length;
    float last = 0.0f;
    for (const AnimationTrack& track : tracks) {
        if (!track.position.empty()) last = std::max(last, track.position.back().time);
        if (!track.rotation.empty()) last = std::max(last, track.rotation.back().time);
    }
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    return last;
}

void AnimationClip::Prepare()
{
    // Keys must be sorted before Duration is called, since it takes the last key of a track as the
    // latest.
    for (AnimationTrack& track : tracks) track.SortKeys();
    const float duration = Duration();
    // With a length of 2, an event at 2.5 moves to 2 and one at -1 moves to 0.
    for (AnimationEvent& e : events) e.time = std::clamp(e.time, 0.0f, duration);
    // The stable sort keeps events of equal time in their content order.
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace Engine
