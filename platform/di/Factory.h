#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/reflect/ContentReport.h"
#include "platform/di/IFactory.h"
#include "platform/di/InjectionError.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

template <class TFactory, class TProduct, class... TArgs>
class FactoryBinder;

/// Base of the factories a container binds with `BindFactory<TFactory>()`: derive an empty class from it
/// (`class Factory : public Orvik::DI::Factory<SequenceCommand> {};`) and ask the container for it.
/// Each `Create` makes a new product, which the container injects (or hands to the bound custom factory).
template <class TProduct, class... TArgs>
class Factory : public IFactory<TProduct, TArgs...> {
public:
    /// A new product. Throws InjectionError when this factory was not made by a container or outlived it.
    std::shared_ptr<TProduct> Create(TArgs... args) override
    {
        if (!m_create) InjectionError::Raise(Engine::ContentText("Factory {} was not made by a container",
                                                                 TypeName(typeid(*this))));
        return m_create(std::forward<TArgs>(args)...);
    }

private:
    template <class, class, class...>
    friend class FactoryBinder;
    std::function<std::shared_ptr<TProduct>(TArgs...)> m_create;
};

}  // namespace Orvik::DI
