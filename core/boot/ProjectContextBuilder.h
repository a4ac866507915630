#pragma once

#include "engine/scene/WorldSystem.h"

namespace Modules::Core {

/// A world system that builds the project-wide context when the first scene load begins, before that
/// scene's objects are created. A build that fails has logged its error (an exception other than the
/// container's own is logged here); the game goes on without the context, and no later load tries again.
class ProjectContextBuilder final : public Engine::IWorldSystem {
public:
    /// Builds the context the first time a scene load begins; does nothing on later loads.
    void OnSceneUnloading(Engine::World& world) override;

    /// True once a build was attempted (whether it succeeded or not).
    bool Attempted() const { return m_attempted; }

private:
    bool m_attempted = false;
};

}  // namespace Modules::Core
