#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/waiting/IWaiter.h"
#include "core/waiting/IWaitersController.h"
#include "platform/di/Resolver.h"

namespace Modules::Core {

/// Collects every bound IWaiter, orders them by declared Order (none counts as 0, equal orders keep no
/// guaranteed order) and builds the waiters loader, a sequence of their commands. It never runs the
/// loader: whoever waits subscribes to the loader's completion and executes it.
class WaitersController : public IWaitersController {
public:
    /// Identifier under which the container may hold the AutoStart flag.
    static constexpr std::string_view AUTO_START_WAITERS_ID = "AutoStartWaiters";

    /// Logs "Return existing waiter" and returns the loader when it exists; builds and keeps it otherwise.
    std::shared_ptr<AbstractCommand> GetWaitersLoader() override;

    /// Injection: AutoStart when a flag is bound under AUTO_START_WAITERS_ID, the list of every bound
    /// waiter in binding order when there is any, the macro-commands factory (required); then Init().
    void Inject(Orvik::DI::Resolver& resolver);

    /// Called once the members are injected: with AutoStart (the default) builds the loader, without running it.
    void Init();

private:
    bool AutoStart() const { return m_autoStart; }
    std::vector<std::shared_ptr<IWaiter>>& Waiters() { return m_waiters; }
    const std::shared_ptr<Modules::Core::MacroCommandsFactory>& MacroCommandsFactory() const
    {
        return m_macroCommandsFactory;
    }
    std::shared_ptr<AbstractCommand> CreateWaitersLoader();

    std::shared_ptr<AbstractCommand> m_waitersLoader;
    bool m_autoStart = true;
    std::vector<std::shared_ptr<IWaiter>> m_waiters;
    std::shared_ptr<Modules::Core::MacroCommandsFactory> m_macroCommandsFactory;
};

}  // namespace Modules::Core
