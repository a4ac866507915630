/*
 * Keeps one global xorshift128 state, seeded from the clock at start-up until InitState or
 * SetState replaces it. Value and both Range overloads draw through NextUInt, so they share one
 * sequence and the order of calls decides what each gets.
 */
#include "engine/random/Random.h"

#include <chrono>

namespace Engine {
namespace {

Random::State Seeded(std::uint32_t seed)
{
    // Spread the seed over the four words with the usual Mersenne-style initialiser.
    Random::State s;
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s3 = 1;
    return s;
}

}  // namespace

Random::State Random::s_state =
    Seeded(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

void Random::InitState(std::int32_t seed) { s_state = Seeded(static_cast<std::uint32_t>(seed)); }

void Random::SetState(const State& state)
{
    s_state = state;
    // From an all-zero state the generator would return zero forever.
    if ((s_state.s0 | s_state.s1 | s_state.s2 | s_state.s3) == 0) s_state.s3 = 1;
}

std::uint32_t Random::NextUInt()
{
    std::uint32_t t = s_state.s0 ^ (s_state.s0 << 11);
    s_state.s0 = s_state.s1;
    s_state.s1 = s_state.s2;
    s_state.s2 = s_state.s3;
    s_state.s3 = s_state.s3 ^ (s_state.s3 >> 19) ^ (t ^ (t >> 8));
    return s_state.s3;
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

std::int32_t Random::Range(std::int32_t min, std::int32_t max)
{
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    // Taken in 64 bits because the full int range spans 4294967295, which overflows 32-bit signed
    // arithmetic.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Engine
