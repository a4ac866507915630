#pragma once

#include <cstdint>

namespace Engine {

/// Where a component stands in its lifecycle. The world moves it only along the allowed transitions
/// (LifeTransitionAllowed); each transition is the moment a hook runs:
///
///   Created ──Awake──> Awoken ──OnEnable──> Enabled ──Start──> Started
///                        ^                     │                 │  ^
///                        └──────OnDisable──────┘       OnDisable │  │ OnEnable
///                                                                v  │
///                                                          StartedDisabled
///   Created, Awoken, StartedDisabled ──(OnDestroy if awoken)──> Destroyed
///
/// An enabled component always passes through OnDisable before it is destroyed, and nothing leaves
/// Destroyed. The component's own switch (Enabled()), a pending destroy request and its place in the
/// start queue are settings and bookkeeping beside this state, not lifecycle steps.
enum class LifeState : std::uint8_t { Created, Awoken, Enabled, Started, StartedDisabled, Destroyed };

inline constexpr int LifeStateCount = 6;

/// Whether a component may go from `from` to `to` in one step.
constexpr bool LifeTransitionAllowed(LifeState from, LifeState to)
{
    using S = LifeState;
    switch (from) {
    case S::Created: return to == S::Awoken || to == S::Destroyed;
    case S::Awoken: return to == S::Enabled || to == S::Destroyed;
    case S::Enabled: return to == S::Awoken || to == S::Started;
    case S::Started: return to == S::StartedDisabled;
    case S::StartedDisabled: return to == S::Started || to == S::Destroyed;
    case S::Destroyed: return false;
    }
    return false;
}

/// The state's name, for messages.
constexpr const char* LifeStateName(LifeState state)
{
    switch (state) {
    case LifeState::Created: return "Created";
    case LifeState::Awoken: return "Awoken";
    case LifeState::Enabled: return "Enabled";
    case LifeState::Started: return "Started";
    case LifeState::StartedDisabled: return "StartedDisabled";
    case LifeState::Destroyed: return "Destroyed";
    }
    return "?";
}

}  // namespace Engine
