/*
 * Sorts a track's keys and writes the pose for a given time to a transform. Apply relies on
 * SortKeys having run, because sampling searches the keys by time.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace Engine {

void AnimationTrack::SortKeys()
{
    auto byTime = [](const VectorKey& a, const VectorKey& b) { return a.time < b.time; };
    std::stable_sort(position.begin(), position.end(), byTime);
    std::stable_sort(rotation.begin(), rotation.end(), byTime);
}

void AnimationTrack::Apply(Transform& target, float time) const
{
    // A channel without keys leaves that part of the transform untouched, and Sample needs at
    // least one key.
    if (!position.empty()) target.SetLocalPosition(Sample(position, time));
    // Angles are blended per component before conversion, so keys at 350 and 10 degrees pass
    // through 180, not through 0.
    if (!rotation.empty()) target.SetLocalRotation(Transform::EulerToQuat(Sample(rotation, time)));
}

glm::vec3 AnimationTrack::Sample(const std::vector<VectorKey>& keys, float time)
{
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The checks above place `time` strictly between the first and last key, so `next` is a real
    // key with one before it. Keys at 1 and 3 with values 10 and 20 give, at 1.5, a fraction of
    // 0.25 and a value of 12.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const VectorKey& k) { return t < k.time; });
    auto previous = next - 1;
    const float span = next->time - previous->time;
    const float f = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return previous->value + (next->value - previous->value) * f;
}

}  // namespace Engine
