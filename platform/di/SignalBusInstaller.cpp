/*
 * Binds the bus as one shared object, so publishers and subscribers meet on it.
 */
#include "platform/di/SignalBusInstaller.h"

#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"

namespace Orvik::DI {

void SignalBusInstaller::Install(Container& container) { container.Bind<SignalBus>().ToSelf().AsSingle(); }

}  // namespace Orvik::DI
