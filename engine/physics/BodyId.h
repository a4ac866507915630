#pragma once

#include <cstdint>

namespace Engine {

/// A body's place in its physics world, as the parts tied to it (colliders, wheels, joints) keep it.
/// The world hands one out when a body enters and retires it when the body leaves (disabled or
/// destroyed); a retired id resolves to no body even after its slot is given to another body, so a
/// part that outlives its body's removal reads "no body" without being told. Compare, copy, resolve
/// with PhysicsWorld::Resolve; the empty id refers to nothing.
struct BodyId {
    std::uint32_t slot = 0;
    /// Never 0 for an id that was handed out.
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(BodyId a, BodyId b) = default;
};

}  // namespace Engine
