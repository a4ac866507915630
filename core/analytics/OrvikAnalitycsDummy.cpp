/*
 * Writes each consent change to the log, giving both the status text and what IsEnabled makes of
 * that status.
 */
#include "core/analytics/OrvikAnalitycsDummy.h"

#include "engine/log/Log.h"

namespace Modules::Core::Scripts {

void OrvikAnalitycsDummy::OnShareAnalyticsDataValueSet(Orvik::Core::Analytics::AnalyticsStatus status)
{
    Engine::Log::Info(std::string(TYPE_NAME) + ". OnShareAnalyticsDataValueSet: " + ToString(status) +
                      " (IsEnabled=" + (IsEnabled(status) ? "True" : "False") + ")");
}

}  // namespace Modules::Core::Scripts
