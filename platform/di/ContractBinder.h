#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/ContentReport.h"
#include "platform/di/BindingOptions.h"
#include "platform/di/BindingStatement.h"
#include "platform/di/IInitializable.h"
#include "platform/di/InjectAccess.h"
#include "platform/di/InjectionError.h"
#include "platform/di/Resolver.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

namespace Detail {

template <class TImpl, class TContract>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& implementation)
{
    std::shared_ptr<TContract> contract = std::static_pointer_cast<TImpl>(implementation);
    return contract;
}

template <class TImpl>
IInitializable* AsInitializable(void* object)
{
    if constexpr (std::is_base_of_v<IInitializable, TImpl>) {
        return static_cast<TImpl*>(object);
    } else {
        return dynamic_cast<IInitializable*>(static_cast<TImpl*>(object));
    }
}

template <class TImpl>
const void* IdentityOf(void* object)
{
    if constexpr (std::is_polymorphic_v<TImpl>) {
        return dynamic_cast<const void*>(static_cast<TImpl*>(object));
    } else {
        return object;
    }
}

/// A statement for implementation TImpl with its type-dependent parts filled in.
template <class TImpl>
std::unique_ptr<BindingStatement> MakeStatement(const std::string& firstContractName)
{
    auto statement = std::make_unique<BindingStatement>();
    statement->implementation = &typeid(TImpl);
    statement->implementationName = &TypeName<TImpl>();
    statement->firstContractName = &firstContractName;
    // Only the static type counts here: a lazy object is not made just to look at its runtime class.
    if constexpr (std::is_base_of_v<IInitializable, TImpl>) statement->asInitializable = &AsInitializable<TImpl>;
    statement->identityOf = &IdentityOf<TImpl>;
    return statement;
}

}  // namespace Detail

/// First step of `Container::Bind<TContracts...>()`: says what the contracts are bound to. Every contract
/// of one statement reaches the same object when the lifetime shares one. Nothing is bound until one of
/// `To`, `ToSelf`, `FromInstance` or `FromMethod` is called.
template <class... TContracts>
class [[nodiscard]] ContractBinder {
    static_assert(sizeof...(TContracts) > 0, "Bind needs at least one contract");
    using First = std::tuple_element_t<0, std::tuple<TContracts...>>;

public:
    /// Binds into `registry`, the container being installed.
    explicit ContractBinder(Resolver& registry) : m_registry(registry) {}

    /// Bound to a TImpl that the container constructs (declared constructor dependencies) and injects.
    template <class TImpl>
    BindingOptions To()
    {
        static_assert((std::is_convertible_v<TImpl*, TContracts*> && ...), "The implementation must derive from every contract");
        static_assert(InjectAccess::CanConstruct<TImpl>(), "The container cannot construct this implementation");
        auto statement = Detail::MakeStatement<TImpl>(TypeName<First>());
        statement->create = [](Resolver& resolver) -> std::shared_ptr<void> {
            return InjectAccess::Construct<TImpl>(resolver);
        };
        return Register<TImpl>(std::move(statement));
    }

    /// Bound to the one contract itself, constructed and injected by the container.
    BindingOptions ToSelf()
        requires(sizeof...(TContracts) == 1)
    {
        return To<First>();
    }

    /// Bound to an existing object, handed out as it is. It is injected only when queued for injection.
    template <class TImpl>
    BindingOptions FromInstance(std::shared_ptr<TImpl> instance)
    {
        static_assert((std::is_convertible_v<TImpl*, TContracts*> && ...), "The instance must derive from every contract");
        if (!instance) InjectionError::Raise(Engine::ContentText("No instance given for the binding of {}", TypeName<First>()));
        auto statement = Detail::MakeStatement<TImpl>(TypeName<First>());
        if constexpr (std::is_polymorphic_v<TImpl>) statement->implementationName = &KeptTypeName(typeid(*instance));
        if constexpr (std::is_polymorphic_v<TImpl>) statement->asInitializable = &Detail::AsInitializable<TImpl>;
        statement->isInstance = true;
        statement->instance = std::move(instance);
        return Register<TImpl>(std::move(statement));
    }

    /// Bound to what `method(Resolver&)` returns, a std::shared_ptr to the implementation. The container
    /// does not inject that object: the method builds it whole (it may call `Resolver::Inject`).
    template <class TMethod>
    BindingOptions FromMethod(TMethod method)
    {
        using Pointer = std::invoke_result_t<TMethod&, Resolver&>;
        using TImpl = typename Pointer::element_type;
        static_assert((std::is_convertible_v<TImpl*, TContracts*> && ...), "The method's result must derive from every contract");
        auto statement = Detail::MakeStatement<TImpl>(TypeName<First>());
        statement->create = [method = std::move(method)](Resolver& resolver) mutable -> std::shared_ptr<void> {
            return method(resolver);
        };
        return Register<TImpl>(std::move(statement));
    }

private:
    template <class TImpl>
    BindingOptions Register(std::unique_ptr<Detail::BindingStatement> statement)
    {
        Detail::BindingStatement& added = m_registry.AddStatement(std::move(statement));
        (m_registry.AddContract(typeid(TContracts),
                                Detail::ContractBinding{&added, &TypeName<TContracts>(), &Detail::CastTo<TImpl, TContracts>}),
         ...);
        return BindingOptions(added);
    }

    Resolver& m_registry;
};

}  // namespace Orvik::DI
