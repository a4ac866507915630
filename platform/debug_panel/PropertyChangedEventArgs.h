#pragma once

#include <string>

namespace Orvik::DebugPanel {

/// What a property-changed notification carries: the name of the property that changed. An empty name
/// means that any property of the sender may have changed.
struct PropertyChangedEventArgs {
    std::string PropertyName;
};

}  // namespace Orvik::DebugPanel
