#pragma once

#include <string>

namespace Orvik::Core::Analytics {

/// The player's data-sharing consent.
enum class AnalyticsStatus : int {
    Enabled = 0,
    Disabled = 1,
    Awaiting = 2,  ///< the player has not answered yet
};

/// True while data may be shared: Enabled, and Awaiting (sharing goes on until the player answers).
constexpr bool IsEnabled(AnalyticsStatus _this)
{
    return _this == AnalyticsStatus::Enabled || _this == AnalyticsStatus::Awaiting;
}

/// The member's name: "Enabled", "Disabled" or "Awaiting"; the number as text for other values.
std::string ToString(AnalyticsStatus _this);

}  // namespace Orvik::Core::Analytics
