#pragma once

#include "engine/scene/World.h"
#include "engine/scene/WorldSystem.h"
#include "platform/rx/TimerScheduler.h"

namespace Orvik::Rx {

/// Ticks the world's timer scheduler once per frame, after Update, routines and tweens: add it to the
/// world after the tween system.
class TimerSystem final : public Engine::IWorldSystem {
public:
    void OnUpdate(Engine::World& world) override { world.Local<TimerScheduler>().Tick(); }
};

}  // namespace Orvik::Rx
