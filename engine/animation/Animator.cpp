/*
 * Plays one clip at a time. Requests only store a clip index in m_pending; the next Evaluate
 * starts it, moves the clip time, poses the transforms and fires the events passed. Start, Stop
 * and OnDisable each raise m_serial, which is how FireEvents notices that a receiver ended the
 * playback it was working for.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <utility>

#include "engine/animation/AnimatorSystem.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

// Slack when comparing clip times, so that float rounding of frame deltas never makes an event or a
// clip end a frame late.
constexpr double TimeTolerance = 1e-5;
// More wraps than this in one pass (a tiny looping clip) skip the events of the extra loops.
constexpr int MaximumWrapsPerPass = 64;

const std::string NoClip;

}  // namespace

void Animator::Awake()
{
    for (AnimationClip& clip : m_clips) clip.Prepare();
    if (World* world = GetWorld()) world->System<AnimatorSystem>().Add(*this);
}

void Animator::OnEnable()
{
    if (!m_defaultClip.empty()) Play(m_defaultClip);
}

void Animator::OnDisable()
{
    m_current = -1;
    m_pending = -1;
    ++m_serial;
}

void Animator::SetTrigger(const std::string& name)
{
    if (!IsActiveAndEnabled()) return;
    for (const AnimatorTrigger& trigger : m_triggers) {
        if (trigger.name != name) continue;
        Play(trigger.clip);
        return;
    }
    Log::Warning(ContentText("{} has no trigger \"{}\"", ComponentPlace(*this), Cut{name}));
}

// A later request overwrites an earlier one, as m_pending holds a single index. An unknown name
// leaves the earlier request and the playing clip as they were.
bool Animator::Play(const std::string& clipName)
{
    const int clip = FindClip(clipName);
    if (clip < 0) {
        Log::Warning(ContentText("{} has no clip \"{}\"", ComponentPlace(*this), Cut{clipName}));
        return false;
    }
    m_pending = clip;
    return true;
}

void Animator::Stop()
{
    m_current = -1;
    m_pending = -1;
    ++m_serial;
}

const std::string& Animator::CurrentClipName() const { return IsPlaying() ? m_clips[m_current].name : NoClip; }

void Animator::SetClips(std::vector<AnimationClip> clips)
{
    m_clips = std::move(clips);
    for (AnimationClip& clip : m_clips) clip.Prepare();
    // Both indexes refer to the old list and could lie outside the new one.
    Stop();
}

int Animator::FindClip(const std::string& clipName) const
{
    for (std::size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

void Animator::Start(int clip)
{
    m_current = clip;
    m_time = 0.0;
    m_fresh = true;
    ++m_serial;
}

void Animator::Evaluate(float deltaTime)
{
    if (m_pending >= 0) Start(std::exchange(m_pending, -1));
    if (m_current < 0) return;

    // The starting pass adds no time, so even after a long frame the clip begins with its pose at
    // 0.
    const bool fresh = std::exchange(m_fresh, false);
    double from = m_time;
    if (!fresh) m_time += deltaTime;
    const AnimationClip& clip = m_clips[m_current];
    const double duration = clip.Duration();

    if (clip.loop && duration > 0.0) {
        bool fromIncluded = fresh;
        // Each turn finishes one loop. With a duration of 1.0, a time of 0.9 and a delta of 0.3,
        // the events in (0.9, 1.0] fire here, the time becomes 0.2, and those in [0, 0.2] fire
        // after the pose below.
        for (int wraps = 0; m_time >= duration; ++wraps) {
            if (wraps >= MaximumWrapsPerPass) {
                m_time = std::fmod(m_time, duration);
                break;
            }
            if (!FireEvents(clip, from, duration, fromIncluded)) return;
            m_time -= duration;
            from = 0.0;
            fromIncluded = true;
        }
        ApplyPose(clip, static_cast<float>(m_time));
        FireEvents(clip, from, m_time, fromIncluded);
        return;
    }

    // A looping clip of zero length also comes here and ends in its first pass, since subtracting
    // 0 would never bring its time below the duration.
    const bool ended = m_time + TimeTolerance >= duration;
    if (ended) m_time = duration;
    ApplyPose(clip, static_cast<float>(m_time));
    if (!FireEvents(clip, from, m_time, fresh) || !ended) return;

    m_current = -1;
    // A default clip that has just ended is not started again; it rests on its last pose.
    const int next = m_defaultClip.empty() ? -1 : FindClip(m_defaultClip);
    // An event may have asked for another clip already; that one wins.
    if (m_pending < 0 && next >= 0 && m_clips[next].name != clip.name) {
        m_pending = next;
        Evaluate(0.0f);
    }
}

void Animator::ApplyPose(const AnimationClip& clip, float time)
{
    Transform& root = GetTransform();
    for (const AnimationTrack& track : clip.tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (target) track.Apply(*target, time);
    }
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool fromIncluded)
{
    if (clip.events.empty()) return true;
    // Taken before any receiver runs: self tells whether this animator still exists, serial
    // whether the same playback goes on.
    const Handle<Animator> self(this);
    const std::uint64_t serial = m_serial;
    const std::string clipName = clip.name;
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const double time = clip.events[i].time;
        // Needs the events in time order. The slack on both lines keeps an event from firing
        // twice: with passes ending at 0.5 and 0.6, one at 0.500005 fires in the first, and the
        // second skips it because 0.499995 is not past 0.5.
        if (time - TimeTolerance > to) break;
        if (fromIncluded ? time < from : time - TimeTolerance <= from) continue;

        // Receivers may add or destroy components, replace the clips or destroy this animator.
        const std::string method = clip.events[i].method;
        std::vector<Handle<Component>> receivers;
        for (const auto& component : GetGameObject().Components()) receivers.emplace_back(component.get());
        bool received = false;
        for (const Handle<Component>& receiver : receivers)
            if (Component* c = receiver.Get(); c && c->Type().Invoke(*c, method)) received = true;
        if (!received)
            Log::Warning(ContentText("Animation event \"{}\" of clip \"{}\" on \"{}\" has no receiver",
                                     method, clipName, Describe()));
        // self is tested first, since the other checks read members of this animator. After false
        // the clip may be gone too, so the caller must not touch it.
        if (!self || !IsActiveAndEnabled() || m_serial != serial) return false;
    }
    return true;
}

std::string Animator::Describe() const { return GetGameObject().Name(); }

void RegisterAnimationTypes() { RegisterType<Animator>("Animator"); }

}  // namespace Engine
