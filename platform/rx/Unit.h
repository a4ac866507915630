#pragma once

namespace Orvik::Rx {

/// The value of a signal that carries nothing but the fact that it happened (timers, void events).
struct Unit {
    /// All units are equal.
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace Orvik::Rx
