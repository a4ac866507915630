#pragma once

#include <cstdint>
#include <memory>

#include "core/boot/TemplateInstaller.h"
#include "core/utils/IOrder.h"
#include "engine/base/Handle.h"
#include "platform/di/TemplateInstallerBase.h"

namespace Modules::Core {

/// An entry of the project context's template-installer list that refers to a template installer
/// component (on a prefab template or a live object) without owning it. Forwards the copy and the order
/// of that component; an entry whose component is missing or destroyed fails the context's installation.
class TemplateInstallerLink final : public Orvik::DI::TemplateInstallerBase, public Orvik::Core::Utils::IOrder {
public:
    /// Refers to `installer`, which may be empty.
    explicit TemplateInstallerLink(Engine::Handle<TemplateInstaller<>> installer) : m_installer(std::move(installer)) {}

    /// The component referred to, or nullptr when empty or destroyed.
    TemplateInstaller<>* Installer() const { return m_installer.Get(); }

    /// The component's copy (see TemplateInstaller<>::CopyTemplate).
    std::shared_ptr<Orvik::DI::IInstaller> CopyTemplate() override;
    /// Runs the component itself; the context runs copies instead.
    void InstallBindings(Orvik::DI::Container& container) override;
    /// The component's Order when it declares one, else 0.
    std::int32_t Order() const override;

private:
    TemplateInstaller<>& Target() const;

    Engine::Handle<TemplateInstaller<>> m_installer;
};

}  // namespace Modules::Core
