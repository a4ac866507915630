/*
 * Turns the injected waiters into one sequence command and caches it. Injection ends with Init,
 * which may build the loader at once; otherwise the first request builds it. Later requests get
 * the same object, so each waiter is asked for its command only while the loader is being built.
 */
#include "core/waiting/WaitersController.h"

#include "core/commands/MacroCommandType.h"
#include "core/utils/OrderExtension.h"
#include "engine/log/Log.h"

namespace Modules::Core {

void WaitersController::Inject(Orvik::DI::Resolver& resolver)
{
    if (std::shared_ptr<bool> autoStart = resolver.TryResolve<bool>(AUTO_START_WAITERS_ID)) m_autoStart = *autoStart;
    if (resolver.HasBinding<IWaiter>()) m_waiters = resolver.ResolveAll<IWaiter>();
    m_macroCommandsFactory = resolver.Resolve<Modules::Core::MacroCommandsFactory>();
    // Must stay last, because Init reads the flag and building the loader needs both the waiters
    // and the factory.
    Init();
}

void WaitersController::Init()
{
    if (AutoStart()) GetWaitersLoader();
}

std::shared_ptr<AbstractCommand> WaitersController::GetWaitersLoader()
{
    if (m_waitersLoader) {
        Engine::Log::Info("Return existing waiter");
        return m_waitersLoader;
    }
    m_waitersLoader = CreateWaitersLoader();
    return m_waitersLoader;
}

std::shared_ptr<AbstractCommand> WaitersController::CreateWaitersLoader()
{
    std::shared_ptr<MacroCommand> loader = MacroCommandsFactory()->Create(MacroCommandType::Sequence);
    // Sorts the member list in place, so commands are added, and later run, in ascending order.
    Orvik::Core::Utils::OrderExtension::Sort(Waiters());
    if (Waiters().empty()) return loader;
    for (const std::shared_ptr<IWaiter>& waiter : Waiters()) {
        // A waiter that returns nullptr adds no step to the sequence.
        if (std::shared_ptr<AbstractCommand> command = waiter->GetWaiter()) loader->Add(std::move(command));
    }
    return loader;
}

}  // namespace Modules::Core
