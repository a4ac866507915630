/*
 * Keeps started routines in reusable slots and resumes those whose wait has ended, in start order.
 * Start files a coroutine frame in a slot and appends a ticket to m_order; Tick and the stop calls
 * walk those tickets, and a slot's generation tells a current ticket or handle from a stale one.
 * Ended and stopped routines leave through Release, which frees the slot and buries the frame.
 * Buried frames are destroyed only when m_busy falls to zero, so no frame goes away while a walk
 * or a resume is under way.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

// Generation 1 in slot 5 gives (1 << 32) | 5 = 4294967301. Generations start at 1 and skip 0, so
// even slot 0 never yields the empty handle's id.
RoutineHandle MakeHandle(std::uint32_t index, std::uint32_t generation)
{
    return RoutineHandle((static_cast<std::uint64_t>(generation) << 32) | index);
}

bool HasLifeToken(const std::weak_ptr<void>& life)
{
    // An empty weak_ptr shares no control block; one taken from an expired owner still does.
    const std::weak_ptr<void> none;
    // Two empty weak_ptrs order as equivalent, so a difference either way means a token was given.
    // expired() can't tell these apart: it is true for an empty token as well.
    return life.owner_before(none) || none.owner_before(life);
}

}  // namespace

RoutineScheduler::BusyScope::~BusyScope()
{
    // Scopes nest: a StopAll called from a routine inside Tick takes m_busy from 1 to 2 and back
    // to 1, so the frame still executing survives until Tick's own scope closes.
    if (--m_scheduler.m_busy == 0) m_scheduler.DestroyBuried();
}

RoutineScheduler::~RoutineScheduler()
{
    StopEverything();
}

RoutineScheduler& RoutineScheduler::Detached()
{
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(const void* owner, std::weak_ptr<void> ownerLife, Routine routine)
{
    const Routine::Handle root = routine.Release();
    if (!root) return {};
    // The body ran while the routine was being created, so it may have ended or thrown before
    // reaching here; its exception is logged now because no Tick will see it.
    if (root.done()) {
        ReportFailure(root.promise().exception);
        Dispose(root);
        return {};
    }

    std::uint32_t index = 0;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.live = true;
    slot.hasLife = HasLifeToken(ownerLife);
    slot.owner = owner;
    slot.life = std::move(ownerLife);
    slot.root = root;
    // Counts the new routine before the test below: with 4 live, compaction starts at 40 tickets.
    // It is skipped during a Tick, whose loop relies on positions in m_order.
    ++m_count;

    // Stops outside a Tick leave stale tickets behind; drop them before they outnumber the live ones.
    if (!m_ticking && m_order.size() >= 2 * m_count + 32) CompactOrder();
    m_order.push_back({index, slot.generation});
    return MakeHandle(index, slot.generation);
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (Find(handle)) Release(static_cast<std::uint32_t>(handle.Id() & 0xffffffffu));
}

void RoutineScheduler::StopAll(const void* owner)
{
    // Holds back frame destructors, which could start routines and change m_order during the walk.
    BusyScope busy(*this);
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const Ticket ticket = m_order[i];
        if (Matches(ticket) && m_slots[ticket.index].owner == owner) Release(ticket.index);
    }
}

void RoutineScheduler::StopEverything()
{
    BusyScope busy(*this);
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const Ticket ticket = m_order[i];
        if (Matches(ticket)) Release(ticket.index);
    }
}

void RoutineScheduler::Tick()
{
    ENGINE_ASSERT(!m_ticking, "RoutineScheduler::Tick must not be called from inside a routine");
    if (m_ticking) return;
    m_ticking = true;
    {
        BusyScope busy(*this);
        // Routines started from here on append to m_order and wait for the next Tick.
        const std::size_t startedBefore = m_order.size();
        for (std::size_t i = 0; i < startedBefore; ++i) {
            const Ticket ticket = m_order[i];
            if (!Matches(ticket)) continue;
            const Slot& slot = m_slots[ticket.index];
            // Tested before the wait, so a predicate that uses the owner isn't called once the
            // owner's token has expired.
            if (slot.hasLife && slot.life.expired()) {
                Release(ticket.index);
                continue;
            }
            const Routine::Handle root = slot.root;
            // An outer routine is suspended on its child, so only the innermost frame has a wait
            // to ask and a point to resume.
            Routine::Handle leaf = root;
            while (leaf.promise().child) leaf = leaf.promise().child;

            bool ready = false;
            try {
                ready = leaf.promise().wait.IsReady();
            } catch (...) {
                // A throwing predicate ends the whole chain from the root; the exception is not
                // delivered to the body's co_await.
                ReportFailure(std::current_exception());
                Release(ticket.index);
                continue;
            }
            if (!ready) continue;

            // Clear the wait before resuming: the body may record its next one during resume(),
            // and a nested leaf that finishes may be destroyed by its parent, so leaf must not be
            // touched afterwards.
            leaf.promise().wait = RoutineWait();
            leaf.resume();
            // The slot may have been stopped or reused meanwhile; the frame itself is only buried, so
            // `root` stays valid until this Tick ends.
            if (root.done()) {
                ReportFailure(root.promise().exception);
                // A routine that stopped itself has already given up its slot, which may now hold
                // another routine; the ticket check prevents releasing that one.
                if (Matches(ticket)) Release(ticket.index);
            }
        }
        CompactOrder();
    }
    // Cleared after the scope closes, so destructors run by the final burial still can't re-enter
    // Tick.
    m_ticking = false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return Find(handle) != nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const
{
    const Ticket ticket{static_cast<std::uint32_t>(handle.Id() & 0xffffffffu),
                        static_cast<std::uint32_t>(handle.Id() >> 32)};
    return handle.IsValid() && Matches(ticket) ? &m_slots[ticket.index] : nullptr;
}

bool RoutineScheduler::Matches(const Ticket& ticket) const
{
    if (ticket.index >= m_slots.size()) return false;
    const Slot& slot = m_slots[ticket.index];
    return slot.live && slot.generation == ticket.generation;
}

void RoutineScheduler::Release(std::uint32_t index)
{
    Slot& slot = m_slots[index];
    const Routine::Handle root = std::exchange(slot.root, {});
    slot.live = false;
    slot.hasLife = false;
    slot.owner = nullptr;
    slot.life.reset();
    // Makes outstanding tickets and handles to this slot stale. On overflow 0xffffffff goes to 1,
    // not 0.
    if (++slot.generation == 0) slot.generation = 1;
    m_freeSlots.push_back(index);
    --m_count;
    // Comes last because it may destroy the frame at once, and destructors there may call Start,
    // reusing this slot or reallocating m_slots.
    Dispose(root);
}

void RoutineScheduler::Dispose(Routine::Handle routine)
{
    if (!routine) return;
    m_buried.push_back(routine);
    if (m_busy == 0) DestroyBuried();
}

void RoutineScheduler::DestroyBuried()
{
    // Destroying a frame runs the destructors of its locals, which may start or stop routines; those
    // land in the lists and are handled by this same loop.
    ++m_busy;
    for (std::size_t i = 0; i < m_buried.size(); ++i) {
        Routine::Handle routine = m_buried[i];
        routine.destroy();
    }
    m_buried.clear();
    --m_busy;
}

void RoutineScheduler::CompactOrder()
{
    std::erase_if(m_order, [this](const Ticket& ticket) { return !Matches(ticket); });
}

void RoutineScheduler::ReportFailure(const std::exception_ptr& failure)
{
    if (!failure) return;
    std::string what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    Log::Error(fmt::format("Routine stopped by an exception: {}", what));
}

}  // namespace Engine
