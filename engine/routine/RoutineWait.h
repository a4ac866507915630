#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

/// What a suspended routine waits for. The awaitables record one when a routine suspends; the
/// scheduler asks IsReady() once per Tick. A wait never ends in the frame in which it began.
class RoutineWait {
public:
    /// Slack, in seconds, allowed when comparing clock readings with a wait's end, so that float
    /// rounding of frame deltas and durations never pushes a resume one frame later than intended.
    static constexpr double TimeTolerance = 1e-5;

    /// No wait: ready in any later frame.
    RoutineWait() = default;

    /// Ends on the first later frame whose Time::ElapsedTime() is at least now plus `seconds` and at
    /// which scaled time has moved since the wait began (so at time scale 0 it never ends).
    /// Negative and NaN durations count as 0.
    static RoutineWait ScaledSeconds(float seconds);
    /// Ends on the first later frame whose Time::UnscaledTime() is at least now plus `seconds`.
    static RoutineWait RealtimeSeconds(float seconds);
    /// Ends on the next frame.
    static RoutineWait NextFrame();
    /// Ends on the first later frame at which `predicate()` returns `resumeWhen`.
    static RoutineWait Condition(std::function<bool()> predicate, bool resumeWhen);

    /// True when the routine may resume in the current frame. Rethrows what the predicate throws.
    bool IsReady() const;

private:
    enum class Kind { None, ScaledTime, RealTime, NextFrame, Condition };

    static RoutineWait Begin(Kind kind);

    Kind m_kind = Kind::None;
    std::int64_t m_startFrame = 0;
    double m_startTime = 0.0;
    double m_duration = 0.0;
    std::function<bool()> m_predicate;
    bool m_resumeWhen = true;
};

}  // namespace Engine
