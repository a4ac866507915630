#pragma once

namespace Orvik::DI {

class Container;

/// The container's own installer of its signal bus.
class SignalBusInstaller {
public:
    /// Binds SignalBus as a single, made at its first request.
    static void Install(Container& container);
};

}  // namespace Orvik::DI
