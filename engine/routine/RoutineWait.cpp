/*
 * Records what a suspended routine waits for together with the frame and clock reading at which it
 * began, then compares them with the current ones on each IsReady call. The factories build on
 * Begin, which stamps the frame that keeps a wait from ending where it started.
 */
#include "engine/routine/RoutineWait.h"

#include <utility>

#include "engine/time/Time.h"

namespace Engine {

RoutineWait RoutineWait::Begin(Kind kind)
{
    RoutineWait wait;
    wait.m_kind = kind;
    wait.m_startFrame = Time::FrameCount();
    return wait;
}

RoutineWait RoutineWait::ScaledSeconds(float seconds)
{
    RoutineWait wait = Begin(Kind::ScaledTime);
    wait.m_startTime = Time::ElapsedTime();
    // NaN fails the comparison too, so it becomes 0.
    wait.m_duration = seconds > 0.0f ? seconds : 0.0;
    return wait;
}

RoutineWait RoutineWait::RealtimeSeconds(float seconds)
{
    RoutineWait wait = Begin(Kind::RealTime);
    wait.m_startTime = Time::UnscaledTime();
    wait.m_duration = seconds > 0.0f ? seconds : 0.0;
    return wait;
}

RoutineWait RoutineWait::NextFrame()
{
    return Begin(Kind::NextFrame);
}

RoutineWait RoutineWait::Condition(std::function<bool()> predicate, bool resumeWhen)
{
    RoutineWait wait = Begin(Kind::Condition);
    wait.m_predicate = std::move(predicate);
    wait.m_resumeWhen = resumeWhen;
    return wait;
}

bool RoutineWait::IsReady() const
{
    // Frames are told apart by their count; a clock reset in between also counts as a later frame.
    if (m_kind != Kind::None && Time::FrameCount() == m_startFrame) return false;
    switch (m_kind) {
    case Kind::None:
    case Kind::NextFrame:
        return true;
    case Kind::ScaledTime: {
        const double now = Time::ElapsedTime();
        // A 0.5 s wait begun at 2.0 ends at 2.5, and a reading of 2.499995 passes through the
        // tolerance. The first test holds back even a zero wait while scaled time stands still.
        return now > m_startTime && now + TimeTolerance >= m_startTime + m_duration;
    }
    case Kind::RealTime:
        return Time::UnscaledTime() + TimeTolerance >= m_startTime + m_duration;
    case Kind::Condition:
        return m_predicate() == m_resumeWhen;
    }
    return true;
}

}  // namespace Engine
