/*
 * Runs a template installer against a container it holds only during the call, and copies the
 * installer's object for the context.
 */
#include "core/boot/TemplateInstaller.h"

#include "core/boot/ProjectContextObject.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/GameObject.h"

namespace Modules::Core {

void TemplateInstaller<void>::InstallBindings(Orvik::DI::Container& container)
{
    // The destructor clears the pointer even when InstallBindings throws, so no dangling container
    // stays behind.
    struct Scope {
        Orvik::DI::Container*& slot;
        ~Scope() { slot = nullptr; }
    } scope{m_container};
    m_container = &container;
    InstallBindings();
}

std::shared_ptr<Orvik::DI::IInstaller> TemplateInstaller<void>::CopyTemplate()
{
    Engine::Component* copy = ProjectContextObject::CopyComponentObject(*this, nullptr);
    auto* installer = dynamic_cast<TemplateInstaller<void>*>(copy);
    // Also covers a copy that destroyed itself, since dynamic_cast of nullptr gives nullptr.
    if (installer == nullptr) return nullptr;
    // Aliasing an empty shared_ptr gives a pointer that never deletes the installer.
    return std::shared_ptr<Orvik::DI::IInstaller>(std::shared_ptr<void>(), installer);
}

Orvik::DI::Container& TemplateInstaller<void>::OwnContainer() const
{
    if (m_container == nullptr) {
        Orvik::DI::InjectionError::Raise(Engine::ContentText("Template installer {} has no container outside InstallBindings",
                                                             Engine::ShortTypeName(typeid(*this))));
    }
    return *m_container;
}

}  // namespace Modules::Core
