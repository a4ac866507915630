#pragma once

#include "core/waiting/IWaiter.h"
#include "platform/di/Resolver.h"

namespace Modules::Core {

/// Base of the waiter settings assets listed by the loader settings. A concrete waiter supplies
/// `GetWaiter()`, may implement Orvik::Core::Utils::IOrder to place itself in the run order, and overrides
/// `Inject` when it has members for the container to fill (the loader queues every waiter for injection).
class Waiting : public IWaiter {
public:
    /// Fills the waiter's injectable members; called by the container before the waiter is handed out.
    virtual void Inject(Orvik::DI::Resolver& resolver) {}

protected:
    Waiting() = default;
};

}  // namespace Modules::Core
