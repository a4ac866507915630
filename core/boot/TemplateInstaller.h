#pragma once

#include <memory>
#include <string>

#include "core/boot/TemplateContracts.h"
#include "engine/base/Handle.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "platform/di/Container.h"
#include "platform/di/InjectionError.h"
#include "platform/di/TemplateInstallerBase.h"
#include "platform/di/TypeName.h"

namespace Modules::Core {

/// `TemplateInstaller<>` is the abstract template installer without a service type; `TemplateInstaller<T>`
/// derives from it and installs one T. (C++ can't give a class and a class template the same name, so the
/// plain form is the one with the `void` argument.)
template <class T = void>
class TemplateInstaller;

/// An installer component on a template object. The project context never runs it directly: before any
/// installer runs it copies the object that carries it (under the "ProjectContext" object) and later runs
/// the installer on the copy, which binds its services through `BindTemplate`.
template <>
class TemplateInstaller<void> : public Engine::Component, public Orvik::DI::TemplateInstallerBase {
public:
    /// Runs `InstallBindings()` with `container` as this installer's own container.
    void InstallBindings(Orvik::DI::Container& container) final;

    /// Copies the object carrying this installer under the context object; returns the copy's installer
    /// (not owned: its object owns it). Throws Orvik::DI::InjectionError when there is no current world.
    std::shared_ptr<Orvik::DI::IInstaller> CopyTemplate() override;

    /// Binds the runtime class of `templateComponent` and its declared contracts (TemplateContracts), as one
    /// single created eagerly, to the matching component on a new copy of the object that carries
    /// `templateComponent`, made and injected by the container. Fails the installation when
    /// `templateComponent` is null.
    template <class TComponent>
    static void BindTemplate(Orvik::DI::Container& container, TComponent* templateComponent)
    {
        if (templateComponent == nullptr) {
            Orvik::DI::InjectionError::Raise(Engine::ContentText("BindTemplate of {} needs a template",
                                                                 Orvik::DI::TypeName<TComponent>()));
        }
        TemplateContracts::BindByRuntimeClass<TComponent>(container, *templateComponent);
    }

protected:
    TemplateInstaller() = default;

    /// Adds this installer's bindings to its own container (see `BindTemplate(templateComponent)`).
    virtual void InstallBindings() = 0;

    /// `BindTemplate(container, templateComponent)` on this installer's own container; only inside
    /// `InstallBindings()`.
    template <class TComponent>
    void BindTemplate(TComponent* templateComponent)
    {
        BindTemplate(OwnContainer(), templateComponent);
    }

    /// The container being installed; throws outside `InstallBindings()`.
    Orvik::DI::Container& OwnContainer() const;

private:
    Orvik::DI::Container* m_container = nullptr;
};

/// A template installer that installs one T (a component type) from the template component `m_template`,
/// authored on the installer's template object. A missing template fails the installation of the context.
template <class T>
class TemplateInstaller : public TemplateInstaller<void> {
public:
    using TemplateInstaller<void>::InstallBindings;

    /// Serialized fields: "m_template", the component whose object is copied into the service.
    static void Reflect(Engine::TypeBuilder<TemplateInstaller>& t) { t.Field("m_template", &TemplateInstaller::m_template); }

    /// The template component, or nullptr when unset or destroyed.
    T* Template() const { return m_template.Get(); }
    /// Sets the template component (tests and code-made templates).
    void SetTemplate(T* templateComponent) { m_template = templateComponent; }

protected:
    TemplateInstaller() = default;

    /// `BindTemplate(m_template)`.
    void InstallBindings() override
    {
        T* templateComponent = m_template.Get();
        if (templateComponent == nullptr) {
            Orvik::DI::InjectionError::Raise(Engine::ContentText("Template installer {} on \"{}\" has no template (m_template)",
                                                                 Engine::ShortTypeName(typeid(*this)), GetGameObject().Name()));
        }
        BindTemplate(templateComponent);
    }

private:
    Engine::Handle<T> m_template;
};

}  // namespace Modules::Core
