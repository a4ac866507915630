#pragma once

namespace Orvik::DI {

/// Objects the container initialises once wiring is complete: after every installer has run, queued
/// instances have been injected and eager bindings created, `Initialize()` is called once per object,
/// in binding order. Applies to the objects of instance, cached and single bindings whose bound type
/// (or, for instances, runtime class) implements this contract, made for the purpose if still lazy;
/// transient bindings and factory products are not initialised.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    /// Called once, after the object and everything it depends on have been injected.
    virtual void Initialize() = 0;
};

}  // namespace Orvik::DI
