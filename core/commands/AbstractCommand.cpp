#include "core/commands/AbstractCommand.h"

#include <utility>

namespace Modules::Core {

void AbstractCommand::SubscribeCompleted(CompletedHandler handler) { m_completed.push_back(std::move(handler)); }

void AbstractCommand::UnsubscribeCompleted(const CompletedHandler& handler)
{
    for (auto it = m_completed.rbegin(); it != m_completed.rend(); ++it) {
        if (*it == handler) {
            m_completed.erase(std::next(it).base());
            return;
        }
    }
}

void AbstractCommand::OnCompleted(bool result)
{
    // A handler may release the last owner of this command; stay alive until every handler has run.
    std::shared_ptr<AbstractCommand> keepAlive = weak_from_this().lock();
    m_isCompleted = true;
    std::vector<CompletedHandler> handlers = m_completed;
    for (const CompletedHandler& handler : handlers) handler(*this, result);
}

}  // namespace Modules::Core
