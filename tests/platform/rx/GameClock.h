#pragma once

#include "engine/time/Time.h"
#include "platform/rx/TimerScheduler.h"

#include <gtest/gtest.h>

namespace Orvik::Rx::Testing {

/// A fresh game clock and an empty main scheduler for each test; Frame() runs one frame's worth of
/// time and then the timer tick, as the frame loop does.
class GameClockTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.1f;

    void SetUp() override
    {
        Engine::ClockDriver::Reset(Engine::Time::Current());
        TimerScheduler::Main().Clear();
    }
    void TearDown() override
    {
        TimerScheduler::Main().Clear();
        Engine::ClockDriver::Reset(Engine::Time::Current());
    }

    /// Starts a frame of `dt` unscaled seconds and ticks the main scheduler.
    static void Frame(float dt = Dt)
    {
        Engine::ClockDriver::BeginFrame(Engine::Time::Current(), dt);
        TimerScheduler::Main().Tick();
    }
    static void Frames(int count, float dt = Dt)
    {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
};

}  // namespace Orvik::Rx::Testing
