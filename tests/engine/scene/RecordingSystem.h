#pragma once

#include "engine/scene/WorldSystem.h"
#include "tests/engine/scene/Recorder.h"

namespace Engine::Testing {

/// A world system that writes each of its hook calls to HookLog() as "sys.<Hook>".
class RecordingSystem : public IWorldSystem {
public:
    void OnInput(World&) override { HookLog().push_back("sys.OnInput"); }
    void OnPhysicsStep(World&, float) override { HookLog().push_back("sys.OnPhysicsStep"); }
    void OnUpdate(World&) override { HookLog().push_back("sys.OnUpdate"); }
    void OnLateUpdate(World&) override { HookLog().push_back("sys.OnLateUpdate"); }
    void OnRender(World&) override { HookLog().push_back("sys.OnRender"); }
    void OnSceneUnloading(World&) override { HookLog().push_back("sys.OnSceneUnloading"); }
    void OnSceneLoaded(World&) override { HookLog().push_back("sys.OnSceneLoaded"); }
};

}  // namespace Engine::Testing
