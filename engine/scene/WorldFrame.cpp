#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/WorldInternal.h"
#include "engine/time/Time.h"

namespace Engine {

using WorldDetail::EachSystem;
using WorldDetail::RootHandles;

namespace {

/// Calls `hook` on each component of the world's list in order. The list is read afresh at every index,
/// since a hook may add components (which grows the list); those wait for the next frame.
template <class Hook>
void EachListed(const std::vector<Component*>& components, Hook&& hook)
{
    // Components live apart on the heap: asking early for the ones a few places ahead hides the wait for memory.
    constexpr std::size_t Ahead = 8;
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) __builtin_prefetch(components[i + Ahead]);
        if (Component* c = components[i]) hook(*c);
    }
}

}  // namespace

// ---- frame loop -----------------------------------------------------------------------------------------

void World::Step(float unscaledDelta)
{
    CurrentScope current(*this);
    m_inFrame = true;
    ClockDriver::BeginFrame(m_clock, unscaledDelta);

    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnInput(*this); });

    m_stepsLastFrame = 0;
    while (m_clock.FixedTime() + Clock::FixedDeltaTime <= m_clock.ElapsedTime() + 1e-7) {
        RunPendingStarts();
        ClockDriver::SetInFixedStep(m_clock, true);
        EachListed(m_components, [](Component& c) {
            if (c.m_runnable) c.FixedUpdate();
        });
        EachSystem(m_systems, [&](IWorldSystem& system) { system.OnPhysicsStep(*this, Clock::FixedDeltaTime); });
        ClockDriver::SetInFixedStep(m_clock, false);
        ClockDriver::AdvanceFixedTime(m_clock);
        ++m_stepsLastFrame;
    }
    m_fixedAccumulator = m_clock.ElapsedTime() - m_clock.FixedTime();

    RunPendingStarts();
    EachListed(m_components, [](Component& c) {
        if (c.m_runnable) c.Update();
    });
    m_routines.Tick();
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnUpdate(*this); });

    EachListed(m_components, [](Component& c) {
        if (c.m_runnable) c.LateUpdate();
    });
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnLateUpdate(*this); });

    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnRender(*this); });

    m_inFrame = false;
    FlushDestroyed();
    if (m_hasPendingScene) {
        m_hasPendingScene = false;
        // A copy: the unloading scene's hooks may request the next load, which rewrites m_pendingScene.
        const std::string scene = std::move(m_pendingScene);
        LoadSceneNow(scene);
        FlushDestroyed();
    }
}

void World::StepFrames(int frames, float delta)
{
    for (int i = 0; i < frames; ++i) Step(delta);
}

}  // namespace Engine
