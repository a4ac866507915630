/*
 * Reads an entry's value on demand; only exceptions derived from std::exception become text,
 * others reach the caller.
 */
#include "platform/debug_panel/InfoEntry.h"

#include <exception>

namespace Orvik::DebugPanel {

std::string InfoEntry::Value() const
{
    if (!m_value) return {};
    try {
        return m_value();
    } catch (const std::exception& error) {
        return std::string("(error: ") + error.what() + ")";
    }
}

}  // namespace Orvik::DebugPanel
