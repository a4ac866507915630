/*
 * Forwards copying and installing to a component held by handle, resolving it afresh through
 * Target() at each call.
 */
#include "core/boot/TemplateInstallerLink.h"

#include "core/utils/OrderExtension.h"
#include "platform/di/InjectionError.h"

namespace Modules::Core {

std::shared_ptr<Orvik::DI::IInstaller> TemplateInstallerLink::CopyTemplate() { return Target().CopyTemplate(); }

void TemplateInstallerLink::InstallBindings(Orvik::DI::Container& container) { Target().InstallBindings(container); }

std::int32_t TemplateInstallerLink::Order() const
{
    // This path skips Target(), so KeyOf receives a null pointer when the component is missing or
    // destroyed, without an injection error raised first.
    return Orvik::Core::Utils::OrderExtension::KeyOf<TemplateInstaller<>>(m_installer.Get());
}

TemplateInstaller<>& TemplateInstallerLink::Target() const
{
    TemplateInstaller<>* installer = m_installer.Get();
    if (installer == nullptr) {
        Orvik::DI::InjectionError::Raise("The loader settings list a template installer that is missing or was destroyed");
    }
    return *installer;
}

}  // namespace Modules::Core
