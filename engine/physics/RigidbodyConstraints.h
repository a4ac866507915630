/*
 * Bit flags for the world axes a body is locked on, with an operator to combine them, a test for
 * them and a table of their names.
 */
#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Engine {

/// Axes a body may not move along or turn about, in world space. Flags: combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    // The three position bits together: 2 + 4 + 8 = 14.
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    // The casts are needed because a scoped enum has no built-in |; FreezePositionX |
    // FreezeRotationY gives 34, which has no enumerator of its own.
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

/// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags)
{
    // Comparing with `flags`, not with zero, demands every bit: 2 & 14 is 2, so X alone does not
    // pass for FreezePosition, while None passes for any value.
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::RigidbodyConstraints, {Engine::RigidbodyConstraints::None, "None"},
                  {Engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {Engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {Engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {Engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {Engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {Engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {Engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {Engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {Engine::RigidbodyConstraints::FreezeAll, "FreezeAll"});
