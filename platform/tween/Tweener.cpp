/*
 * Passes every call on a handle to the slot that its index and generation name in the tween
 * system. The system and the slot are looked up anew each time, so a call does nothing once either
 * is gone. The setters return the same handle in both cases, so chained calls need no check in
 * between.
 */
#include "platform/tween/Tweener.h"

#include "platform/tween/TweenSystem.h"

namespace Orvik::Tween {

Tweener::Tweener(TweenSystem& system, std::uint32_t index, std::uint32_t generation)
    : m_system(&system), m_index(index), m_generation(generation)
{
}

TweenSystem* Tweener::System() const { return m_system.Get(); }

Tweener& Tweener::SetEase(Ease ease)
{
    if (TweenSystem* system = System())
        if (auto* slot = system->Find(m_index, m_generation)) slot->ease = ease;
    return *this;
}

Tweener& Tweener::SetUpdate(bool unscaledTime)
{
    if (TweenSystem* system = System())
        if (auto* slot = system->Find(m_index, m_generation)) slot->unscaled = unscaledTime;
    return *this;
}

Tweener& Tweener::SetLink(const Engine::Object& owner)
{
    if (TweenSystem* system = System())
        if (auto* slot = system->Find(m_index, m_generation)) {
            // The link is weak and doesn't keep the owner alive. The flag tells a tween that was
            // never linked from one whose owner has gone, since the pointer is expired in both.
            slot->link = owner.LifeToken();
            slot->linked = true;
        }
    return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback)
{
    if (TweenSystem* system = System())
        if (auto* slot = system->Find(m_index, m_generation)) slot->onComplete = std::move(callback);
    return *this;
}

void Tweener::Kill(bool complete)
{
    if (TweenSystem* system = System())
        if (auto* slot = system->Find(m_index, m_generation)) system->Kill(*slot, complete);
}

bool Tweener::IsActive() const
{
    const TweenSystem* system = System();
    return system && system->Find(m_index, m_generation) != nullptr;
}

}  // namespace Orvik::Tween
