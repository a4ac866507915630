#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class Animator;

/// Evaluates the world's animators once per frame in the update stage (after Update and routines),
/// in the order they were created. Animators add themselves; destroyed ones drop out.
class AnimatorSystem final : public IWorldSystem {
public:
    /// Adds an animator (called once, from its Awake).
    void Add(Animator& animator);
    /// Live animators known to the system.
    std::size_t Count() const;

    void OnUpdate(World& world) override;

private:
    std::vector<Handle<Animator>> m_animators;
};

}  // namespace Engine
