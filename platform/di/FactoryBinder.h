#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/reflect/ContentReport.h"
#include "platform/di/BindingOptions.h"
#include "platform/di/ContractBinder.h"
#include "platform/di/Factory.h"
#include "platform/di/IFactory.h"
#include "platform/di/InjectAccess.h"
#include "platform/di/InjectionError.h"
#include "platform/di/Resolver.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

/// The binding of a factory TFactory (derived from Factory<TProduct, TArgs...>), made by
/// `Container::BindFactory<TFactory>()`. The factory itself is one object for the binding, made at its
/// first request. By default each `Create(args...)` constructs a new TProduct from `args` and its declared
/// dependencies and injects it; `FromFactory` or `FromMethod` replace that.
template <class TFactory, class TProduct, class... TArgs>
class FactoryBinder {
public:
    /// Makes a product from the factory arguments; the result is handed out as it is.
    using Method = std::function<std::shared_ptr<TProduct>(Resolver&, TArgs...)>;

    /// Registers the factory binding in `registry` with the default way of making products.
    explicit FactoryBinder(Resolver& registry)
        : m_state(std::make_shared<State>())
    {
        if constexpr (InjectAccess::CanConstruct<TProduct, TArgs...>()) {
            m_state->method = [](Resolver& resolver, TArgs... args) {
                return InjectAccess::Construct<TProduct>(resolver, std::forward<TArgs>(args)...);
            };
        }
        auto statement = Detail::MakeStatement<TFactory>(TypeName<TFactory>());
        statement->lifetime = Detail::Lifetime::Cached;
        statement->create = [state = m_state](Resolver& resolver) -> std::shared_ptr<void> {
            return MakeFactory(resolver, *state);
        };
        Detail::BindingStatement& added = registry.AddStatement(std::move(statement));
        registry.AddContract(typeid(TFactory), Detail::ContractBinding{&added, &TypeName<TFactory>(),
                                                                       &Detail::CastTo<TFactory, TFactory>});
        m_options.emplace(added);
    }

    /// Every call is handed to one TCustom (an IFactory<TProduct, TArgs...>) that the container makes and
    /// injects together with the factory.
    template <class TCustom>
    FactoryBinder& FromFactory()
    {
        static_assert(std::is_convertible_v<TCustom*, IFactory<TProduct, TArgs...>*>,
                      "The custom factory must implement IFactory of the same product and arguments");
        m_state->custom = [](Resolver& resolver) -> std::shared_ptr<IFactory<TProduct, TArgs...>> {
            return resolver.Instantiate<TCustom>();
        };
        return *this;
    }

    /// Every call runs `method`; the container does not inject its result.
    FactoryBinder& FromMethod(Method method)
    {
        m_state->method = std::move(method);
        m_state->custom = nullptr;
        return *this;
    }

    /// The factory is found only under this identifier.
    FactoryBinder& WithId(std::string_view id)
    {
        m_options->WithId(id);
        return *this;
    }

    /// The factory (and its custom factory) is made when installation finishes.
    FactoryBinder& Eager()
    {
        m_options->Eager();
        return *this;
    }

private:
    struct State {
        Method method;
        std::function<std::shared_ptr<IFactory<TProduct, TArgs...>>(Resolver&)> custom;
    };

    static std::shared_ptr<TFactory> MakeFactory(Resolver& resolver, const State& state)
    {
        std::shared_ptr<TFactory> factory = InjectAccess::Construct<TFactory>(resolver);
        Factory<TProduct, TArgs...>& base = *factory;
        if (state.custom) {
            std::shared_ptr<IFactory<TProduct, TArgs...>> custom = state.custom(resolver);
            base.m_create = [custom](TArgs... args) { return custom->Create(std::forward<TArgs>(args)...); };
        } else if (state.method) {
            base.m_create = [resolver = &resolver, life = resolver.LifeToken(), method = state.method](TArgs... args) {
                if (life.expired()) {
                    InjectionError::Raise(Engine::ContentText("Factory {} was used after its container was destroyed",
                                                              TypeName<TFactory>()));
                }
                Resolver::FrameScope frame(*resolver, {&TypeName<TFactory>(), &TypeName<TProduct>(), nullptr});
                return method(*resolver, std::forward<TArgs>(args)...);
            };
        } else {
            InjectionError::Raise(Engine::ContentText("Factory {} cannot construct {}: bind it with FromFactory or FromMethod",
                                                      TypeName<TFactory>(), TypeName<TProduct>()));
        }
        return factory;
    }

    std::shared_ptr<State> m_state;
    std::optional<BindingOptions> m_options;
};

namespace Detail {

template <class TFactory, class TProduct, class... TArgs>
FactoryBinder<TFactory, TProduct, TArgs...>* FactoryBinderFor(const Factory<TProduct, TArgs...>*);

/// The FactoryBinder type of a factory class.
template <class TFactory>
using FactoryBinderOf = std::remove_pointer_t<decltype(FactoryBinderFor<TFactory>(static_cast<const TFactory*>(nullptr)))>;

}  // namespace Detail

}  // namespace Orvik::DI
