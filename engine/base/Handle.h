#pragma once

#include <memory>
#include <type_traits>

#include "engine/base/Assert.h"
#include "engine/base/Object.h"

namespace Engine {

/// A weak reference to an object, component, asset or to an interface a component implements.
/// Reads as absent once its target is destroyed; safe to keep in static fields and across scene loads.
/// The pointer it yields is valid only within the current call: don't store it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// Refers to `target`, which must be an Engine::Object or implemented by one (interfaces).
    Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : m_ptr(other.m_ptr), m_life(other.m_life)
    {
    }

    /// The target, or nullptr when absent.
    T* Get() const { return m_life.expired() ? nullptr : m_ptr; }
    /// The target, which must be there: reaching through an absent handle is a programmer error
    /// reported through ENGINE_ASSERT (test `if (handle)` or use Get() where it may be gone).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }

    void Reset(T* target = nullptr)
    {
        m_ptr = target;
        m_life.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            m_life = static_cast<const Object*>(target)->LifeToken();
        } else {
            if (auto* object = dynamic_cast<const Object*>(target)) m_life = object->LifeToken();
        }
        if (m_life.expired()) m_ptr = nullptr;
    }

    /// Handles are equal when they refer to the same live target (two absent handles are equal).
    template <class U>
    bool operator==(const Handle<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// The pointer last assigned, even if its target is gone (for bookkeeping only; never dereference).
    T* Raw() const { return m_ptr; }

private:
    template <class U>
    friend class Handle;
    T* Checked() const
    {
        T* target = Get();
        if (!target) {
            ENGINE_ASSERT(target, m_ptr ? "the handle's target was destroyed; test the handle before reaching through it"
                                        : "the handle is empty; test the handle before reaching through it");
        }
        return target;
    }
    T* m_ptr = nullptr;
    std::weak_ptr<void> m_life;
};

/// Casts a handle to a related type; absent if the target is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& handle)
{
    return Handle<U>(dynamic_cast<U*>(handle.Get()));
}

}  // namespace Engine
