#pragma once

#include <vector>

#include "platform/debug_panel/OptionDefinition.h"

namespace Orvik::DebugPanel {

/// An object whose properties and actions the options service shows to testers. A container that
/// also implements INotifyPropertyChanged has its shown values read again after each notification.
class IOptionsContainer {
public:
    virtual ~IOptionsContainer() = default;
    /// The options, in the order they are shown. Called once, when the container is added; the
    /// definitions may call back into the container for as long as the service holds it.
    virtual std::vector<OptionDefinition> GetOptions() = 0;
};

}  // namespace Orvik::DebugPanel
