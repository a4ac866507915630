#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Engine {

/// Steps started routines once per frame. The frame loop calls Tick() once per frame, after the
/// per-frame hooks (step 3 of the frame order).
///
/// Rules:
/// - Tick resumes each routine whose wait has ended, in the order the routines were started; a routine
///   started during a Tick (from inside another routine) is first examined in the next Tick.
/// - A routine whose owner life token has expired is destroyed at the next Tick without being resumed.
///   A routine started with an empty life token has no owner life and runs until it ends or is stopped.
/// - Stopping destroys the coroutine frame without resuming it. Stopping is safe from inside any routine,
///   itself included: during a Tick the frames of stopped routines are destroyed when the Tick ends,
///   and a routine that stopped itself runs on only to its next wait.
/// - An exception that a body lets out is logged as an error ("Routine stopped by an exception: <what>")
///   and ends that routine alone.
/// - Nothing here touches an owner: the owner pointer is only compared, the life token only tested.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    /// Destroys every routine still running, without resuming any.
    ~RoutineScheduler();

    /// The current world's scheduler (the one its frame loop ticks and its components start their
    /// routines on); with no current world, a detached scheduler of the process that nothing ticks
    /// unless a test or benchmark does.
    static RoutineScheduler& Main() { return s_current ? *s_current : Detached(); }

    /// Takes over a routine whose body has already run to its first wait. `owner` is the key for
    /// StopAll; `ownerLife` expires when the owner is destroyed. A routine that has already ended (or an
    /// empty one) is not kept: the returned handle then never reads as running.
    RoutineHandle Start(const void* owner, std::weak_ptr<void> ownerLife, Routine routine);
    /// Stops the routine if it is still running; empty and stale handles are ignored.
    void Stop(RoutineHandle handle);
    /// Stops every running routine started with `owner`.
    void StopAll(const void* owner);
    /// Stops every running routine.
    void StopEverything();
    /// Resumes every routine whose wait has ended; once per frame. Not reentrant.
    void Tick();

    /// True while the named routine has neither ended nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines running now.
    std::size_t Count() const { return m_count; }

private:
    friend class World;
    static RoutineScheduler& Detached();
    static inline RoutineScheduler* s_current = nullptr;

    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        bool hasLife = false;
        const void* owner = nullptr;
        std::weak_ptr<void> life;
        Routine::Handle root;
    };
    /// A place in the start order; stale once its slot's generation has moved on.
    struct Ticket {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    /// Defers frame destruction while the scheduler is walking its lists.
    class BusyScope {
    public:
        explicit BusyScope(RoutineScheduler& scheduler) : m_scheduler(scheduler) { ++m_scheduler.m_busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        RoutineScheduler& m_scheduler;
    };

    const Slot* Find(RoutineHandle handle) const;
    bool Matches(const Ticket& ticket) const;
    void Release(std::uint32_t index);
    void Dispose(Routine::Handle routine);
    void DestroyBuried();
    void CompactOrder();
    static void ReportFailure(const std::exception_ptr& failure);

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Ticket> m_order;
    std::vector<Routine::Handle> m_buried;
    std::size_t m_count = 0;
    int m_busy = 0;
    bool m_ticking = false;
};

}  // namespace Engine
