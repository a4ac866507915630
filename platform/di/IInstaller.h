#pragma once

namespace Orvik::DI {

class Container;

/// Anything that adds bindings to a container. Runs once per container, during its installation.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    /// Adds this installer's bindings to `container`; may throw InjectionError to fail the installation.
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Orvik::DI
