#pragma once

#include "engine/random/Random.h"

namespace Orvik::Core::Utils {

/// A scope in which the engine's global generator draws a sequence that depends only on a seed; on
/// Dispose the global sequence continues as if the scope had drawn nothing. Scopes nest when closed in
/// reverse order.
class PredictableRandom {
public:
    /// Saves the global state, then seeds the global generator.
    explicit PredictableRandom(int initSeed);
    /// Disposes unless Dispose was already called (so leaving the scope never rewinds draws made after it).
    ~PredictableRandom()
    {
        if (!m_disposed) Dispose();
    }
    PredictableRandom(const PredictableRandom&) = delete;
    PredictableRandom& operator=(const PredictableRandom&) = delete;

    /// Puts the saved state back (again on every call).
    void Dispose();

private:
    Engine::Random::State m_savedState;
    bool m_disposed = false;
};

}  // namespace Orvik::Core::Utils
