/*
 * Keeps handles to the cameras and brains and runs them in a fixed order each late update: prune
 * dead handles, move the live cameras, choose one, then pass it to the brains. Moving the cameras
 * first lets the brains copy this frame's poses instead of the last frame's.
 */
#include "platform/camera_rig/CameraRigSystem.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "platform/camera_rig/CameraBrain.h"
#include "platform/camera_rig/VirtualCamera.h"

namespace Orvik::CameraRig {
namespace {

template <class T>
void DropDestroyed(std::vector<Engine::Handle<T>>& handles)
{
    handles.erase(std::remove_if(handles.begin(), handles.end(), [](const Engine::Handle<T>& h) { return !h; }), handles.end());
}

}  // namespace

void CameraRigSystem::Activate(VirtualCamera& camera)
{
    // A camera enabled again is already listed; it gets a fresh order number but no second entry,
    // which would move it twice per frame.
    if (std::find(m_cameras.begin(), m_cameras.end(), Engine::Handle<VirtualCamera>(&camera)) == m_cameras.end())
        m_cameras.emplace_back(&camera);
    camera.m_activationOrder = ++m_activations;
    camera.m_jump = true;
}

void CameraRigSystem::Add(CameraBrain& brain) { m_brains.emplace_back(&brain); }

VirtualCamera* CameraRigSystem::LiveCamera() const
{
    VirtualCamera* best = nullptr;
    for (const auto& handle : m_cameras) {
        VirtualCamera* camera = handle.Get();
        if (!camera || !camera->IsLive()) continue;
        // With priorities 10, 20 and 20 and orders 3, 1 and 2, the last wins: 20 beats 10, then
        // order 2 beats 1.
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder()))
            best = camera;
    }
    return best;
}

void CameraRigSystem::OnLateUpdate(Engine::World&)
{
    DropDestroyed(m_cameras);
    DropDestroyed(m_brains);
    const float delta = Engine::Time::DeltaTime();
    for (const auto& handle : m_cameras)
        if (VirtualCamera* camera = handle.Get(); camera && camera->IsLive()) camera->UpdatePlacement(delta);
    VirtualCamera* live = LiveCamera();
    for (const auto& handle : m_brains)
        if (CameraBrain* brain = handle.Get(); brain && brain->IsActiveAndEnabled()) brain->UpdateView(live, delta);
}

void RegisterCameraRigTypes()
{
    Engine::RegisterType<VirtualCamera>("VirtualCamera");
    Engine::RegisterType<CameraBrain>("CameraBrain");
}

}  // namespace Orvik::CameraRig
