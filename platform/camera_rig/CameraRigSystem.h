#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/scene/WorldSystem.h"

namespace Orvik::CameraRig {

class CameraBrain;
class VirtualCamera;

/// Runs the camera rig of one world in the late stage (after every LateUpdate): first every live
/// virtual camera moves toward its targets, then every brain places its camera. Cameras and brains
/// add themselves; destroyed ones drop out.
class CameraRigSystem final : public Engine::IWorldSystem {
public:
    /// Records an activation of `camera` (called from its OnEnable): it becomes the most recent one
    /// and jumps to its place on its next update.
    void Activate(VirtualCamera& camera);
    /// Adds a brain (called once, from its Awake).
    void Add(CameraBrain& brain);
    /// The live camera of highest priority, most recently activated among equals; nullptr when none.
    VirtualCamera* LiveCamera() const;

    void OnLateUpdate(Engine::World& world) override;

private:
    std::vector<Engine::Handle<VirtualCamera>> m_cameras;
    std::vector<Engine::Handle<CameraBrain>> m_brains;
    std::uint64_t m_activations = 0;
};

/// Registers the virtual camera and the brain with the types content files can name.
void RegisterCameraRigTypes();

}  // namespace Orvik::CameraRig
