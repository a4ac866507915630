/*
 * Calls a stored function, behind a weak guard if one was set, and compares handlers by identity
 * because std::function has no equality.
 */
#include "core/commands/CompletedHandler.h"

#include <utility>

namespace Modules::Core {

namespace {
// Starts at 1 because Of() sets serial 0, so a function handler never equals one made there.
std::uint64_t s_nextSerial = 1;
}

CompletedHandler::CompletedHandler(Function function) : m_function(std::move(function)), m_serial(s_nextSerial++) {}

void CompletedHandler::operator()(ICommand& command, bool result) const
{
    if (!m_guarded) {
        m_function(command, result);
        return;
    }
    std::shared_ptr<const void> target = m_guard.lock();
    if (target) m_function(command, result);
}

bool CompletedHandler::operator==(const CompletedHandler& other) const
{
    return m_target == other.m_target && m_method == other.m_method && m_serial == other.m_serial;
}

}  // namespace Modules::Core
