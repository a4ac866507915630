#pragma once

#include <memory>

#include "platform/di/ComponentInstaller.h"

namespace Orvik::DI {

/// The template kind of component installer: it sits on a template object, and a context never runs it
/// directly. Before any installer runs, the context asks it for a fresh copy of its template object and
/// later runs the installer of that copy.
class TemplateInstallerBase : public ComponentInstaller {
public:
    /// Copies the template object that carries this installer and returns the installer on the copy,
    /// or nullptr when there is no template to copy (the context then fails its installation).
    virtual std::shared_ptr<IInstaller> CopyTemplate() = 0;

protected:
    TemplateInstallerBase() = default;
};

}  // namespace Orvik::DI
