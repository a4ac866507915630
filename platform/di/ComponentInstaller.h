#pragma once

#include "platform/di/IInstaller.h"

namespace Orvik::DI {

/// An installer that lives as a component on a scene object or a template object. Concrete installers
/// also derive from the engine's component base; the container only needs this side.
class ComponentInstaller : public IInstaller {
protected:
    ComponentInstaller() = default;
};

}  // namespace Orvik::DI
