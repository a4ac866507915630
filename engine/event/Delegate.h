#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Assert.h"

namespace Engine {

template <class Signature>
class Delegate;

/// A callable value naming either a free function or an (object, member function) pair, compared by
/// what it names: two delegates are equal when they name the same function, or the same method on the
/// same object. Like a C# delegate it keeps no ownership of its object.
///
/// When the object has a life token (`LifeToken()`, as every Engine::Object does) the delegate watches
/// it: once the object is destroyed, calling the delegate does nothing.
template <class... Args>
class Delegate<void(Args...)> {
public:
    /// A free function with the event's arguments.
    using Function = void (*)(Args...);

    /// The empty delegate: names nothing, calling it does nothing.
    Delegate() = default;

    /// Names a free function (a null pointer gives the empty delegate).
    Delegate(Function function)  // NOLINT: implicit, so `event += &OnDrag;` reads like C#
    {
        if (!function) return;
        Store(function);
        m_thunk = &CallFunction;
    }

    /// Names `method` on `object`; `object` must not be null and must outlive its subscriptions unless
    /// it carries a life token. A method of a base class names the same pair as through the base pointer.
    template <class C, class Method>
        requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, C*, Args...>
    Delegate(C* object, Method method)
    {
        ENGINE_ASSERT(object != nullptr, "a delegate to a method needs an object");
        ENGINE_ASSERT(method != nullptr, "a delegate to a method needs a method");
        if (!object || !method) return;
        using Class = typename MemberClassOf<Method>::type;
        const Class* target = object;
        m_object = const_cast<void*>(static_cast<const void*>(target));
        m_owner = OwnerKey(object);
        Store(method);
        m_thunk = &CallMethod<Class, Method>;
        if constexpr (requires { { object->LifeToken() } -> std::convertible_to<std::weak_ptr<void>>; }) {
            m_life = object->LifeToken();
            m_watchesLife = true;
        }
    }

    /// Calls what the delegate names; does nothing when empty or when its object has been destroyed.
    void operator()(Args... args) const
    {
        if (m_thunk && IsAlive()) m_thunk(*this, std::forward<Args>(args)...);
    }

    /// True unless the delegate is empty.
    explicit operator bool() const { return m_thunk != nullptr; }
    /// False once the object of a life-watching delegate has been destroyed.
    bool IsAlive() const { return !m_watchesLife || !m_life.expired(); }

    /// The object a method delegate was made with, as a key that is the same whichever base pointer it
    /// came through; nullptr for a free function. Only compared, never dereferenced.
    const void* Owner() const { return m_owner; }
    /// The key Owner() gives for delegates made on `object`.
    template <class C>
    static const void* OwnerKey(const C* object)
    {
        if constexpr (std::is_polymorphic_v<C>) return dynamic_cast<const void*>(object);
        else return static_cast<const void*>(object);
    }

    /// Equal when both name the same free function, or the same method on the same object.
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.m_thunk == b.m_thunk && a.m_object == b.m_object &&
               std::memcmp(a.m_callee, b.m_callee, sizeof a.m_callee) == 0 &&
               !a.m_life.owner_before(b.m_life) && !b.m_life.owner_before(a.m_life);
    }

private:
    using Thunk = void (*)(const Delegate&, Args...);

    template <class M>
    struct MemberClassOf;
    template <class T, class C>
    struct MemberClassOf<T C::*> {
        using type = C;
    };

    template <class Callee>
    void Store(Callee callee)
    {
        static_assert(sizeof(Callee) <= sizeof m_callee, "member function pointer larger than expected");
        static_assert(std::is_trivially_copyable_v<Callee>);
        std::memcpy(m_callee, &callee, sizeof(Callee));
    }
    template <class Callee>
    Callee Load() const
    {
        Callee callee;
        std::memcpy(&callee, m_callee, sizeof(Callee));
        return callee;
    }

    static void CallFunction(const Delegate& self, Args... args) { self.Load<Function>()(std::forward<Args>(args)...); }

    template <class Class, class Method>
    static void CallMethod(const Delegate& self, Args... args)
    {
        (static_cast<Class*>(self.m_object)->*self.Load<Method>())(std::forward<Args>(args)...);
    }

    Thunk m_thunk = nullptr;
    void* m_object = nullptr;
    const void* m_owner = nullptr;
    // The member or free function pointer, byte for byte; zero-filled so that equal pointers compare equal.
    alignas(std::max_align_t) unsigned char m_callee[2 * sizeof(void*)] = {};
    std::weak_ptr<void> m_life;
    bool m_watchesLife = false;
};

}  // namespace Engine
