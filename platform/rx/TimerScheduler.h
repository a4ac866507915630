#pragma once

#include "platform/rx/DisposableHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvik::Rx {

/// Runs actions after a span of scaled game time, on the main thread, from the frame loop.
///
/// The clock is Engine::Time::ElapsedTime(): the scaled time at the start of the current frame, so
/// a timer stretches with the global time scale and never fires while it is 0. Like a routine's
/// wait, a timer started during frame N for d seconds fires in the Tick of the first later frame by
/// whose start scaled time has moved on from frame N and at least d seconds of it have passed
/// (within 1e-5 s, so that the rounding of float frame deltas does not cost a frame); so a timer of
/// 0 seconds fires in the next frame in which time moves. Timers due in one Tick fire in order of
/// due time, then of starting order. A timer disposed inside a Tick does not fire, also when it was
/// due in that Tick. When the engine clock is reset, pending timers keep their remaining time. An
/// action that raises an error passes it out of Tick; the scheduler stays sound and the timers still
/// due fire in the next Tick.
class TimerScheduler {
public:
    TimerScheduler() = default;
    /// Drops every pending timer; handles that outlive the scheduler dispose to nothing.
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    /// The current world's scheduler (owned by the world, ticked by its TimerSystem); with no current
    /// world, a detached one of the process. Observable::Timer uses it by default.
    static TimerScheduler& Main();

    /// Runs `action` once, `seconds` of scaled time from now (negative or NaN counts as 0). Disposing
    /// the handle before then cancels it; dropping the handle does not.
    DisposableHandle Schedule(double seconds, std::function<void()> action);
    /// Runs `action` every `period` seconds of scaled time until the handle is disposed, the first
    /// time one period from now. It runs at most once per Tick: periods that pass within one frame
    /// are not made up, and the timer keeps its phase. A period of 0 or less runs it in every frame in
    /// which time moves.
    DisposableHandle SchedulePeriodic(double period, std::function<void()> action);

    /// Fires the timers that are due. Called by the frame loop once per frame, after routines and
    /// tweens; a Tick started from inside a timer action does nothing.
    void Tick();
    /// Cancels every pending timer, also a periodic one whose action is running.
    void Clear();

    /// How many timers are waiting, cancelled ones not counted.
    std::size_t PendingCount() const { return m_heap.size() + m_deferred.size() - m_cancelledQueued; }

private:
    struct Job;
    class Cancellation;

    struct Slot {
        double start;
        double due;
        std::uint64_t order;
        std::shared_ptr<Job> job;
    };

    /// Heap order: the slot due first (then started first) on top.
    static bool Later(const Slot& a, const Slot& b);

    /// Scaled time on this scheduler's timeline: the engine clock plus the shift of earlier resets.
    double Now();
    DisposableHandle Start(double delay, double period, std::function<void()> action);
    void Enqueue(double start, double due, std::shared_ptr<Job> job);
    void OnCancelled(Job& job);
    void MergeDeferred();
    /// Drops cancelled slots once they make up half of the queue; never during a Tick.
    void CompactIfWorthIt();
    /// Runs one due timer and requeues it if it is periodic.
    void Fire(Slot& slot, double now);
    /// Frees an action whose timer is over, unless it is running right now.
    static void Release(Job& job);

    std::vector<Slot> m_heap;
    std::vector<Slot> m_deferred;  // started during a Tick, or due but not yet ready; joins the heap at its end
    std::size_t m_cancelledQueued = 0;
    std::uint64_t m_nextOrder = 0;
    double m_lastElapsed = 0.0;
    double m_shift = 0.0;
    bool m_isTicking = false;
    Job* m_firing = nullptr;
};

}  // namespace Orvik::Rx
