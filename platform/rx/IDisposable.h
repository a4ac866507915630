#pragma once

namespace Orvik::Rx {

/// Something that holds a subscription, a timer or another resource until it is disposed.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    /// Ends whatever the object holds. Every disposable of this layer ignores calls after the first.
    virtual void Dispose() = 0;
};

}  // namespace Orvik::Rx
