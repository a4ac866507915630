#pragma once

#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/di/Dependencies.h"

namespace Orvik::DI {

namespace Detail {

template <class... T>
struct TypeList {};

/// What a declared constructor dependency becomes as a parameter, and how it is fetched.
template <class T>
struct DependencyOf {
    using Type = std::shared_ptr<T>;
    template <class TResolver>
    static Type Get(TResolver& resolver)
    {
        return resolver.template Resolve<T>();
    }
};

template <class T>
struct DependencyOf<Optional<T>> {
    using Type = std::shared_ptr<T>;
    template <class TResolver>
    static Type Get(TResolver& resolver)
    {
        return resolver.template TryResolve<T>();
    }
};

template <class T>
struct DependencyOf<All<T>> {
    using Type = std::vector<std::shared_ptr<T>>;
    template <class TResolver>
    static Type Get(TResolver& resolver)
    {
        return resolver.template ResolveAll<T>();
    }
};

}  // namespace Detail

/// How the container builds and injects objects. A class may keep its `Inject(Resolver&)` method,
/// its `InjectConstructor` list or its constructor private and befriend this class instead.
///
/// - Construction: with `using InjectConstructor = Dependencies<...>` the constructor receives the
///   factory arguments first, then the dependencies in list order; otherwise the factory arguments alone.
/// - Injection: after construction, `Inject(Resolver&)` is called when the class has one. A derived
///   class that adds members calls its base's `Inject` itself.
class InjectAccess {
public:
    /// True when T has an injection method the container can call.
    template <class T, class TResolver>
    static constexpr bool HasInjectMethod = requires(T& object, TResolver& resolver) { object.Inject(resolver); };

    /// True when T declares its constructor dependencies.
    template <class T>
    static constexpr bool HasInjectConstructor = requires { typename T::InjectConstructor; };

    /// True when the container can construct a T from `TArgs` (plus its declared dependencies).
    template <class T, class... TArgs>
    static constexpr bool CanConstruct()
    {
        if constexpr (std::is_abstract_v<T>) {
            return false;
        } else if constexpr (HasInjectConstructor<T>) {
            return CanConstructWith<T>(static_cast<typename T::InjectConstructor*>(nullptr),
                                       static_cast<Detail::TypeList<TArgs...>*>(nullptr));
        } else {
            return Newable<T, TArgs...>;
        }
    }

    /// Calls `object.Inject(resolver)` when T has it; otherwise does nothing.
    template <class T, class TResolver>
    static void InjectMembers(T& object, TResolver& resolver)
    {
        if constexpr (HasInjectMethod<T, TResolver>) object.Inject(resolver);
    }

    /// A new T built from `args` and its declared dependencies, then injected.
    template <class T, class TResolver, class... TArgs>
    static std::shared_ptr<T> Construct(TResolver& resolver, TArgs&&... args)
    {
        std::shared_ptr<T> object;
        if constexpr (HasInjectConstructor<T>) {
            object = ConstructWith<T>(resolver, static_cast<typename T::InjectConstructor*>(nullptr),
                                      std::forward<TArgs>(args)...);
        } else {
            object = Make<T>(std::forward<TArgs>(args)...);
        }
        InjectMembers(*object, resolver);
        return object;
    }

private:
    template <class T, class... TArgs>
    static constexpr bool Newable = requires(TArgs&&... args) { ::new T(std::forward<TArgs>(args)...); };

    template <class T, class... TDeps, class... TArgs>
    static constexpr bool CanConstructWith(Dependencies<TDeps...>*, Detail::TypeList<TArgs...>*)
    {
        return Newable<T, TArgs..., typename Detail::DependencyOf<TDeps>::Type...>;
    }

    template <class T, class TResolver, class... TDeps, class... TArgs>
    static std::shared_ptr<T> ConstructWith(TResolver& resolver, Dependencies<TDeps...>*, TArgs&&... args)
    {
        // Braced initialisation fetches the dependencies left to right, so errors name the first missing one.
        std::tuple<typename Detail::DependencyOf<TDeps>::Type...> dependencies{
            Detail::DependencyOf<TDeps>::Get(resolver)...};
        return std::apply(
            [&](auto&... dependency) { return Make<T>(std::forward<TArgs>(args)..., std::move(dependency)...); },
            dependencies);
    }

    template <class T, class... TArgs>
    static std::shared_ptr<T> Make(TArgs&&... args)
    {
        if constexpr (std::is_constructible_v<T, TArgs...>) {
            return std::make_shared<T>(std::forward<TArgs>(args)...);
        } else {
            return std::shared_ptr<T>(new T(std::forward<TArgs>(args)...));
        }
    }
};

}  // namespace Orvik::DI
