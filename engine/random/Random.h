#pragma once

#include <cstdint>

namespace Engine {

/// The global pseudo-random generator (xorshift128). Its whole state can be read and restored,
/// so a caller can run a reproducible stretch and put the sequence back as it was.
class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    /// Seeds the generator; the same seed gives the same sequence.
    static void InitState(std::int32_t seed);
    static State GetState() { return s_state; }
    static void SetState(const State& state);

    /// A float in [0, 1], both ends included.
    static float Value();
    /// An int in [min, max) (max excluded); min when max <= min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// The next raw 32-bit output.
    static std::uint32_t NextUInt();

private:
    static State s_state;
};

}  // namespace Engine
