#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/di/BindingOptions.h"
#include "platform/di/ContractBinder.h"
#include "platform/di/FactoryBinder.h"
#include "platform/di/InjectionError.h"
#include "platform/di/Resolver.h"

namespace Orvik::DI {

/// A dependency-injection container: installers bind contracts to implementations, then
/// `FinishInstall()` completes the wiring. Main thread only.
///
/// Wiring order at `FinishInstall()`: (1) objects queued for injection, in queue order; (2) eager
/// bindings, in binding order; (3) `IInitializable::Initialize()` of the bound objects, in binding order.
/// Bindings cannot be added afterwards. The container owns what it makes; a lookup hands out shared
/// ownership, and everything it made lives at least as long as the container.
class Container : public Resolver {
public:
    Container() = default;
    ~Container() = default;

    /// Starts a binding of one or more contracts (abstract classes, or the type itself) to one object.
    /// Example: `container.Bind<IStorage>().To<Storage>().AsSingle();`
    template <class... TContracts>
    ContractBinder<TContracts...> Bind()
    {
        return ContractBinder<TContracts...>(*this);
    }

    /// Binds T to an existing object.
    template <class T>
    BindingOptions BindInstance(std::shared_ptr<T> instance)
    {
        return Bind<T>().FromInstance(std::move(instance));
    }

    /// Binds T to a copy of a plain value (a flag, a status), typically under an identifier.
    template <class T>
    BindingOptions BindValue(T value)
    {
        return Bind<T>().FromInstance(std::make_shared<T>(std::move(value)));
    }

    /// Binds a factory class derived from Factory<TProduct, TArgs...>; see FactoryBinder.
    template <class TFactory>
    Detail::FactoryBinderOf<TFactory> BindFactory()
    {
        return Detail::FactoryBinderOf<TFactory>(*this);
    }

    /// Has `instance` injected when installation finishes, or earlier when a lookup first hands it out
    /// through an instance binding; at once when installation has already finished. Each object is
    /// injected once however often it is queued. Through a base pointer, `Inject` must be virtual.
    template <class T>
    void QueueForInject(std::shared_ptr<T> instance)
    {
        if (!instance) InjectionError::Raise("No instance given to queue for injection");
        const void* identity = Detail::IdentityOf<T>(const_cast<std::remove_const_t<T>*>(instance.get()));
        Queue(identity, TypeName(typeid(*instance)),
              [instance](Resolver& resolver) { InjectAccess::InjectMembers(*instance, resolver); });
    }

    /// Completes the wiring (see the class comment). Does nothing the second time.
    void FinishInstall() { Finish(); }

    /// True once FinishInstall has started.
    bool IsInstalled() const { return m_installed; }
};

}  // namespace Orvik::DI
