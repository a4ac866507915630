#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/WaitForNextFrame.h"
#include "engine/time/Time.h"
#include "tests/support/LogCapture.h"

namespace Engine::Testing {

/// A private scheduler on a fresh clock, stepped at a fixed 1/60 s, with the log captured.
class RoutineFixture : public ::testing::Test {
protected:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    void SetUp() override
    {
        ClockDriver::Reset(Time::Current());
    }
    void TearDown() override
    {
        scheduler.StopEverything();
        ClockDriver::Reset(Time::Current());
    }

    /// One frame as the frame loop runs it: the clock moves, then the routines are stepped.
    void Frame()
    {
        ClockDriver::BeginFrame(Time::Current(), FrameDelta);
        scheduler.Tick();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }

    RoutineHandle Start(Routine routine) { return scheduler.Start(nullptr, {}, std::move(routine)); }

    std::vector<std::string> LogTexts() const { return m_log.Sink().Texts(); }

    // Whatever a routine body points at lives in the fixture, so frames still running at TearDown
    // are destroyed while it is still there.
    std::vector<std::string> trace;
    int destroyed = 0;
    int steps = 0;
    int otherDestroyed = 0;
    int otherSteps = 0;
    RoutineScheduler scheduler;

private:
    LogCapture m_log;
};

/// Counts its own destruction; put one in a routine body to see when the frame is destroyed.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

/// Records "<name> <frame>" on every frame until stopped.
inline Routine EveryFrame(std::vector<std::string>* trace, std::string name)
{
    for (;;) {
        trace->push_back(name + " " + std::to_string(Time::FrameCount()));
        co_await WaitForNextFrame{};
    }
}

}  // namespace Engine::Testing
