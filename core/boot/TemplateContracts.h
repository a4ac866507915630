#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "core/boot/ProjectContextObject.h"
#include "engine/base/Handle.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/Component.h"
#include "platform/di/Container.h"
#include "platform/di/InjectionError.h"
#include "platform/di/TypeName.h"

namespace Modules::Core {

/// The contracts a template installer binds for a service component: its class and the interfaces it
/// implements, declared once per class because C++ can't list a class's interfaces at run time.
///
/// `Bind<TComponent, TContracts...>` binds TComponent and each of TContracts, as one single created
/// eagerly, to the TComponent on a new copy of the template object that carries `templateComponent`;
/// the container injects that component before its creation hooks run. The container's pointer does not
/// own the component: its object does (persistent services survive scene loads).
class TemplateContracts {
public:
    /// Binds a component of a registered class; see the class comment.
    using Binder = void (*)(Orvik::DI::Container& container, Engine::Component& templateComponent);

    /// Declares that a component whose class is TComponent binds as TComponent and as each of TContracts.
    template <class TComponent, class... TContracts>
    static void Register()
    {
        Add(typeid(TComponent), &Bind<TComponent, TContracts...>);
    }

    /// The binder registered for a class, or nullptr.
    static Binder Find(std::type_index componentClass);

    /// Binds `templateComponent` by its runtime class: the registered contracts of that class, or the class
    /// alone when it is TComponent itself and unregistered. A more derived class must be registered.
    template <class TComponent>
    static void BindByRuntimeClass(Orvik::DI::Container& container, TComponent& templateComponent)
    {
        const std::type_info& runtimeClass = typeid(templateComponent);
        if (Binder binder = Find(runtimeClass)) {
            binder(container, templateComponent);
        } else if (runtimeClass == typeid(TComponent)) {
            Bind<TComponent>(container, templateComponent);
        } else {
            Orvik::DI::InjectionError::Raise(Engine::ContentText("The template component {} is more derived than {}: "
                                                                 "declare its contracts with TemplateContracts::Register",
                                                                 Orvik::DI::TypeName(runtimeClass), Orvik::DI::TypeName<TComponent>()));
        }
    }

    /// Binds TComponent and TContracts to a copy of `templateComponent`'s object; see the class comment.
    template <class TComponent, class... TContracts>
    static void Bind(Orvik::DI::Container& container, Engine::Component& templateComponent)
    {
        Engine::Handle<TComponent> source(dynamic_cast<TComponent*>(&templateComponent));
        container.Bind<TComponent, TContracts...>()
            .FromMethod([source](Orvik::DI::Resolver& resolver) -> std::shared_ptr<TComponent> {
                return MakeCopy(source, resolver);
            })
            .AsSingle()
            .Eager();
    }

private:
    static void Add(std::type_index componentClass, Binder binder);

    template <class TComponent>
    static std::shared_ptr<TComponent> MakeCopy(const Engine::Handle<TComponent>& source, Orvik::DI::Resolver& resolver)
    {
        TComponent* templateComponent = source.Get();
        if (templateComponent == nullptr) {
            Orvik::DI::InjectionError::Raise(Engine::ContentText("The template of {} was destroyed",
                                                                 Orvik::DI::TypeName<TComponent>()));
        }
        Engine::Component* copy = ProjectContextObject::CopyComponentObject(
            *templateComponent, [&resolver](Engine::Component& made) { resolver.Inject(static_cast<TComponent&>(made)); });
        if (copy == nullptr) {
            Orvik::DI::InjectionError::Raise(Engine::ContentText("The copy of the template of {} destroyed its component while it was created",
                                                                 Orvik::DI::TypeName<TComponent>()));
        }
        // Non-owning: the copy's object owns the component.
        return std::shared_ptr<TComponent>(std::shared_ptr<void>(), static_cast<TComponent*>(copy));
    }
};

}  // namespace Modules::Core
