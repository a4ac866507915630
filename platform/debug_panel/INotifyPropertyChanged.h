#pragma once

#include "engine/event/Event.h"
#include "platform/debug_panel/PropertyChangedEventArgs.h"

namespace Orvik::DebugPanel {

class INotifyPropertyChanged;

/// The property-changed event, kept and raised by the notifying object: handlers receive the sender
/// and the changed property's name.
using PropertyChangedEventHandler = Engine::Event<INotifyPropertyChanged*, const PropertyChangedEventArgs&>;
/// Its subscribing side, what the object hands out.
using PropertyChangedSink = Engine::Sink<INotifyPropertyChanged*, const PropertyChangedEventArgs&>;

/// The property-changed notification contract: an object that tells its listeners when one of its
/// properties changed. The options service listens to the containers that implement it.
class INotifyPropertyChanged {
public:
    virtual ~INotifyPropertyChanged() = default;
    /// The object's property-changed event, for subscribing and unsubscribing; valid as long as the object.
    virtual PropertyChangedSink PropertyChangedEvent() = 0;
};

}  // namespace Orvik::DebugPanel
