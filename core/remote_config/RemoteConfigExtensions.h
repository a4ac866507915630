#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/remote_config/RemoteConfig.h"

namespace Orvik::Core {

/// Remote name to the current value's JSON text, in the order of the remote fields.
using RemappedData = std::vector<std::pair<std::string, std::string>>;

/// Operations over settings objects with remote fields.
class RemoteConfigExtensions {
public:
    /// A new map of every remote field's current value; throws std::invalid_argument when two remote
    /// fields share one name.
    static RemappedData GetRemappedData(RemoteConfig& _this);
    /// Parses `value` into every remote field named `fieldName`; failures leave the field unchanged.
    static void SetJson(RemoteConfig& _this, const std::string& fieldName, const std::string& value);
};

}  // namespace Orvik::Core
