/*
 * Runs tweens stored in reusable slots. m_active lists slot indexes in creation order, m_free
 * lists indexes ready for reuse, and a handle pairs an index with a generation so that it stops
 * matching once the slot is recycled. OnUpdate reads the start value on a tween's first pass,
 * advances its time, writes the new value and runs the completion callback. Ending a tween only
 * marks it; ReleaseFinished recycles marked slots after the pass, so indexes in m_active do not
 * shift under the loop.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Orvik::Tween {
namespace {

// Slack when comparing elapsed time with a duration, so that float rounding of frame deltas never
// pushes the end one frame later (the same slack routines' waits use).
constexpr double TimeTolerance = 1e-5;

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
glm::vec3 Round(const glm::vec3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

TweenSystem& TweenSystem::Of(Engine::World& world) { return world.System<TweenSystem>(); }

// Takes a free slot if there is one, otherwise appends. With three slots and index 1 free it
// reuses 1; with none free the new index is 3. Just the common fields are set here, which relies
// on ReleaseFinished having reset a recycled slot to defaults. The caller fills in the rest
// through the returned reference.
TweenSystem::Slot& TweenSystem::Create(Kind kind, float duration, Tweener& handle)
{
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.state = State::Running;
    slot.kind = kind;
    slot.duration = duration > 0.0f ? duration : 0.0f;  // NaN counts as 0 as well
    // Lets OnUpdate skip the frame delta in the frame of creation, since that time passed before
    // the tween existed.
    slot.createdFrame = Engine::Time::FrameCount();
    m_active.push_back(index);
    handle = Tweener(*this, index, slot.generation);
    return slot;
}

Tweener TweenSystem::Move(Engine::Transform& target, const glm::vec3& end, float duration, bool snapping)
{
    Tweener handle;
    Slot& slot = Create(Kind::Move, duration, handle);
    slot.target = &target;
    slot.to = end;
    slot.snapping = snapping;
    return handle;
}

Tweener TweenSystem::Rotate(Engine::Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode)
{
    Tweener handle;
    Slot& slot = Create(mode == RotateMode::FastBeyond360 ? Kind::RotateBeyond360 : Kind::RotateFast, duration, handle);
    slot.target = &target;
    slot.to = endEuler;
    // Both forms are kept: the quaternion serves RotateFast, the raw angles serve RotateBeyond360,
    // because a quaternion cannot tell 30 degrees from 750.
    slot.toRotation = Engine::Transform::EulerToQuat(endEuler);
    return handle;
}

Tweener TweenSystem::Scale(Engine::Transform& target, const glm::vec3& end, float duration)
{
    Tweener handle;
    Slot& slot = Create(Kind::Scale, duration, handle);
    slot.target = &target;
    slot.to = end;
    return handle;
}

Tweener TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    Tweener handle;
    Slot& slot = Create(Kind::Float, duration, handle);
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    slot.to = glm::vec3(end, 0.0f, 0.0f);
    return handle;
}

std::size_t TweenSystem::ActiveCount() const
{
    // Counts by state, because ended tweens stay in m_active until the next release.
    return static_cast<std::size_t>(std::count_if(m_active.begin(), m_active.end(),
                                                  [this](std::uint32_t i) { return m_slots[i].state == State::Running; }));
}

// Values stay where they are and no completion callback runs. The slots are recycled by the next
// OnUpdate.
void TweenSystem::KillAll()
{
    for (std::uint32_t index : m_active) End(m_slots[index]);
}

TweenSystem::Slot* TweenSystem::Find(std::uint32_t index, std::uint32_t generation)
{
    if (index >= m_slots.size()) return nullptr;
    Slot& slot = m_slots[index];
    // An ended tween is not found even before its slot is recycled, so its handle goes dead at
    // once.
    return slot.generation == generation && slot.state == State::Running ? &slot : nullptr;
}

// The other overload changes nothing itself, so one lookup can serve both.
const TweenSystem::Slot* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) const
{
    return const_cast<TweenSystem*>(this)->Find(index, generation);
}

// A float tween has no target to lose, so only an expired link can end it here. Other kinds need
// their target, and a link if one was set.
bool TweenSystem::TargetAlive(const Slot& slot)
{
    if (slot.kind != Kind::Float && !slot.target) return false;
    return !(slot.linked && slot.link.expired());
}

void TweenSystem::ReadStart(Slot& slot)
{
    // Runs on the first update, not at creation, so changes made to the target in between count
    // toward the start value.
    slot.started = true;
    switch (slot.kind) {
    case Kind::Move: slot.from = slot.target->Position(); break;
    case Kind::RotateFast: slot.fromRotation = slot.target->Rotation(); break;
    case Kind::RotateBeyond360: slot.from = slot.target->EulerAngles(); break;
    case Kind::Scale: slot.from = slot.target->LocalScale(); break;
    case Kind::Float: slot.from.x = slot.getter ? slot.getter() : 0.0f; break;
    }
}

// When finished, the stored end is written directly, which avoids rounding error and needs no
// start value. Kill depends on that for tweens that have not had their first update.
void TweenSystem::Apply(Slot& slot, float progress, bool finished)
{
    switch (slot.kind) {
    case Kind::Move: {
        glm::vec3 v = finished ? slot.to : slot.from + (slot.to - slot.from) * progress;
        // Snapping also applies to the final write: an end of 2.4 lands on 2.
        slot.target->SetPosition(slot.snapping ? Round(v) : v);
        break;
    }
    case Kind::RotateFast:
        slot.target->SetRotation(finished ? slot.toRotation : glm::slerp(slot.fromRotation, slot.toRotation, progress));
        break;
    case Kind::RotateBeyond360:
        // Interpolating the angles themselves, not orientations, is what turns past 360 degrees.
        slot.target->SetEulerAngles(finished ? slot.to : slot.from + (slot.to - slot.from) * progress);
        break;
    case Kind::Scale: slot.target->SetLocalScale(finished ? slot.to : slot.from + (slot.to - slot.from) * progress); break;
    case Kind::Float:
        if (slot.setter) slot.setter(finished ? slot.to.x : slot.from.x + (slot.to.x - slot.from.x) * progress);
        break;
    }
}

void TweenSystem::End(Slot& slot)
{
    slot.state = State::Done;
    m_hasEnded = true;
}

void TweenSystem::Finish(Slot& slot)
{
    // Ending first means the callback already sees this tween as over, and killing it again
    // through its handle finds nothing.
    End(slot);
    std::function<void()> callback = std::move(slot.onComplete);
    // A moved-from std::function has unspecified content, so it is cleared explicitly.
    slot.onComplete = nullptr;
    if (callback) callback();
}

void TweenSystem::Kill(Slot& slot, bool complete)
{
    // Without complete the value stays where it is. With it the tween jumps to its end and runs
    // the callback, unless the target or link is gone, in which case it just ends.
    if (!complete || !TargetAlive(slot)) {
        End(slot);
        return;
    }
    Apply(slot, 1.0f, true);
    // The write may call a user setter that ends this same tween; the check keeps the callback
    // from running then.
    if (slot.state == State::Running) Finish(slot);
}

void TweenSystem::OnUpdate(Engine::World&)
{
    const float scaled = Engine::Time::DeltaTime();
    const float unscaled = Engine::Time::UnscaledDeltaTime();
    const std::int64_t frame = Engine::Time::FrameCount();

    // Indexing (not iterators): callbacks may append tweens, which then run in this pass too.
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        Slot& slot = m_slots[m_active[i]];
        // Covers tweens killed since the last release, including by an earlier callback in this
        // pass.
        if (slot.state != State::Running) continue;
        if (!TargetAlive(slot)) {
            End(slot);
            continue;
        }
        if (!slot.started) {
            ReadStart(slot);
            // The getter is user code and may have ended the tween.
            if (slot.state != State::Running) continue;
        }
        if (slot.createdFrame != frame) slot.elapsed += slot.unscaled ? unscaled : scaled;
        // With duration 0.5, an elapsed time of 0.499995 already counts as finished. A duration of
        // 0 finishes on its first pass, even in the creation frame, so the division below does not
        // meet a zero divisor.
        const bool finished = slot.elapsed + TimeTolerance >= slot.duration;
        Apply(slot, finished ? 1.0f : Evaluate(slot.ease, static_cast<float>(slot.elapsed / slot.duration)), finished);
        if (finished && slot.state == State::Running) Finish(slot);
    }
    if (m_hasEnded) ReleaseFinished();
}

void TweenSystem::ReleaseFinished()
{
    m_hasEnded = false;
    m_released.clear();
    // The predicate runs once for each index, so it can collect the ended ones while the running
    // ones keep their order.
    auto kept = std::remove_if(m_active.begin(), m_active.end(), [this](std::uint32_t index) {
        if (m_slots[index].state == State::Running) return false;
        m_released.push_back(index);
        return true;
    });
    m_active.erase(kept, m_active.end());
    // Callbacks' captures are destroyed last, when the bookkeeping is consistent again (a destructor
    // may start a tween).
    for (std::uint32_t index : m_released) {
        Slot& slot = m_slots[index];
        Slot old = std::move(slot);
        slot = Slot();
        // Going from generation 4 to 5, for example, makes old handles with 4 fail in Find. The
        // increment must come after the reset, which would otherwise overwrite it.
        slot.generation = old.generation + 1;
        m_free.push_back(index);
    }
}

}  // namespace Orvik::Tween
