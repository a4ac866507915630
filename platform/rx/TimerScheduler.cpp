#include "platform/rx/TimerScheduler.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "platform/rx/IDisposable.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Rx {

namespace {

/// Slack on due times, in seconds, the same as routine waits allow: frame deltas are floats, and
/// their sum may fall short of a duration by a rounding error.
constexpr double DueTolerance = 1e-5;

/// Below this many cancelled slots the queue is never compacted; they leave it when they come due.
constexpr std::size_t CompactionThreshold = 64;

}  // namespace

struct TimerScheduler::Job {
    std::function<void()> action;
    double period = 0.0;
    TimerScheduler* owner = nullptr;  // null once the timer is over or its scheduler is gone
    bool isPeriodic = false;
    bool isOver = false;    // fired (one-shot), cancelled or cleared
    bool isQueued = false;  // holds a slot in the heap or the deferred list
    bool isFiring = false;
};

/// The handle of one timer: disposing it cancels the timer.
class TimerScheduler::Cancellation final : public IDisposable {
public:
    explicit Cancellation(std::weak_ptr<Job> job) : m_job(std::move(job)) {}

    void Dispose() override
    {
        std::shared_ptr<Job> job = m_job.lock();
        m_job.reset();
        if (!job || job->isOver) return;
        job->isOver = true;
        if (job->owner) job->owner->OnCancelled(*job);
        Release(*job);
    }

private:
    std::weak_ptr<Job> m_job;
};

TimerScheduler::~TimerScheduler()
{
    Clear();
}

TimerScheduler& TimerScheduler::Main()
{
    if (Engine::World* world = Engine::World::Current()) return world->Local<TimerScheduler>();
    static TimerScheduler s_detached;
    return s_detached;
}

DisposableHandle TimerScheduler::Schedule(double seconds, std::function<void()> action)
{
    return Start(seconds > 0.0 ? seconds : 0.0, -1.0, std::move(action));
}

DisposableHandle TimerScheduler::SchedulePeriodic(double period, std::function<void()> action)
{
    double checked = period > 0.0 ? period : 0.0;
    return Start(checked, checked, std::move(action));
}

DisposableHandle TimerScheduler::Start(double delay, double period, std::function<void()> action)
{
    auto job = std::make_shared<Job>();
    job->action = std::move(action);
    job->isPeriodic = period >= 0.0;
    job->period = period;
    job->owner = this;
    const double now = Now();
    Enqueue(now, now + delay, job);
    return DisposableHandle(std::make_shared<Cancellation>(job));
}

bool TimerScheduler::Later(const Slot& a, const Slot& b)
{
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}

double TimerScheduler::Now()
{
    double elapsed = Engine::Time::ElapsedTime();
    // The engine clock went back to zero: the time counted since then continues this timeline.
    if (elapsed < m_lastElapsed) m_shift += m_lastElapsed;
    m_lastElapsed = elapsed;
    return elapsed + m_shift;
}

void TimerScheduler::Enqueue(double start, double due, std::shared_ptr<Job> job)
{
    job->isQueued = true;
    Slot slot{start, due, m_nextOrder++, std::move(job)};
    if (m_isTicking) {
        m_deferred.push_back(std::move(slot));
        return;
    }
    m_heap.push_back(std::move(slot));
    std::push_heap(m_heap.begin(), m_heap.end(), Later);
}

void TimerScheduler::Tick()
{
    if (m_isTicking) return;
    const double now = Now();
    m_isTicking = true;
    struct TickScope {
        TimerScheduler& scheduler;
        ~TickScope()
        {
            scheduler.m_isTicking = false;
            scheduler.MergeDeferred();
            scheduler.CompactIfWorthIt();
        }
    } scope{*this};

    while (!m_heap.empty() && m_heap.front().due <= now + DueTolerance) {
        std::pop_heap(m_heap.begin(), m_heap.end(), Later);
        Slot slot = std::move(m_heap.back());
        m_heap.pop_back();
        if (slot.job->isOver) {
            slot.job->isQueued = false;
            --m_cancelledQueued;
            continue;
        }
        if (now <= slot.start) {
            // Started in this frame with (almost) no delay: ready once time has moved on.
            m_deferred.push_back(std::move(slot));
            continue;
        }
        slot.job->isQueued = false;
        Fire(slot, now);
    }
}

void TimerScheduler::Fire(Slot& slot, double now)
{
    // Held here so that the job outlives its own cancellation from inside the action.
    std::shared_ptr<Job> job = slot.job;
    struct FireScope {
        TimerScheduler& scheduler;
        Slot& slot;
        double now;
        ~FireScope()
        {
            Job& fired = *slot.job;
            fired.isFiring = false;
            scheduler.m_firing = nullptr;
            if (!fired.isPeriodic) fired.isOver = true;
            if (fired.isOver) {
                fired.owner = nullptr;
                Release(fired);
                return;
            }
            double next = now;
            if (fired.period > 0.0) {
                next = slot.due + fired.period;
                if (next <= now + DueTolerance) {
                    double missed = std::floor((now + DueTolerance - slot.due) / fired.period);
                    next = slot.due + (missed + 1.0) * fired.period;
                }
            }
            scheduler.Enqueue(now, next, slot.job);
        }
    } scope{*this, slot, now};

    job->isFiring = true;
    m_firing = job.get();
    if (job->action) job->action();
}

void TimerScheduler::Clear()
{
    std::vector<Slot> heap;
    std::vector<Slot> deferred;
    heap.swap(m_heap);
    deferred.swap(m_deferred);
    m_cancelledQueued = 0;
    for (std::vector<Slot>* slots : {&heap, &deferred}) {
        for (Slot& slot : *slots) {
            slot.job->isQueued = false;
            slot.job->isOver = true;
            slot.job->owner = nullptr;
            Release(*slot.job);
        }
    }
    if (m_firing) {
        m_firing->isOver = true;
        m_firing->owner = nullptr;
    }
    // The actions were freed after the queues were emptied: their captures may reach back into the
    // scheduler, which is consistent by then.
}

void TimerScheduler::OnCancelled(Job& job)
{
    if (!job.isQueued) return;
    ++m_cancelledQueued;
    CompactIfWorthIt();
}

void TimerScheduler::MergeDeferred()
{
    for (Slot& slot : m_deferred) {
        m_heap.push_back(std::move(slot));
        std::push_heap(m_heap.begin(), m_heap.end(), Later);
    }
    m_deferred.clear();
}

void TimerScheduler::CompactIfWorthIt()
{
    if (m_isTicking || m_cancelledQueued < CompactionThreshold || m_cancelledQueued * 2 < m_heap.size()) return;
    std::vector<Slot> kept;
    kept.reserve(m_heap.size() - m_cancelledQueued);
    for (Slot& slot : m_heap) {
        if (slot.job->isOver) {
            slot.job->isQueued = false;
        } else {
            kept.push_back(std::move(slot));
        }
    }
    // The old heap holds only cancelled slots now, whose actions are already released.
    m_heap.swap(kept);
    std::make_heap(m_heap.begin(), m_heap.end(), Later);
    m_cancelledQueued = 0;
}

void TimerScheduler::Release(Job& job)
{
    if (job.isFiring) return;
    std::function<void()> action = std::move(job.action);
    job.action = nullptr;
}

}  // namespace Orvik::Rx
