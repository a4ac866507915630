/*
 * Turns a consent status into text.
 */
#include "core/analytics/AnalyticsStatus.h"

namespace Orvik::Core::Analytics {

std::string ToString(AnalyticsStatus _this)
{
    switch (_this) {
    case AnalyticsStatus::Enabled: return "Enabled";
    case AnalyticsStatus::Disabled: return "Disabled";
    case AnalyticsStatus::Awaiting: return "Awaiting";
    }
    // Reached by a number cast to the enum that matches no member: 7 gives "7".
    return std::to_string(static_cast<int>(_this));
}

}  // namespace Orvik::Core::Analytics
