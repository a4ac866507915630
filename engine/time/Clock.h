#pragma once

#include <cstdint>

namespace Engine {

/// One world's game clock: scaled and unscaled time, the frame count, the time scale and the pause flag.
/// Anyone may read it and set its scale, pause flag and delta cap; only a frame loop moves it, through
/// ClockDriver.
class Clock {
public:
    /// Seconds of the fixed physics step, in scaled time.
    static constexpr float FixedDeltaTime = 0.02f;

    /// The time scale (1 = normal speed, 0 = frozen). Negative values are clamped to 0.
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

    /// While paused, scaled time stands still (scaled delta 0, no physics step, no scaled wait ends)
    /// and the time scale is kept as it was; unscaled time goes on. Takes effect from the next frame.
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }

    /// Scaled seconds of this frame; inside a physics step, the fixed step.
    float DeltaTime() const { return m_inFixedStep ? FixedDeltaTime : m_deltaTime; }
    /// Unscaled seconds of this frame, after the cap.
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Scaled seconds since the clock started, at the start of this frame.
    double ElapsedTime() const { return m_time; }
    /// Unscaled seconds since the clock started, at the start of this frame.
    double UnscaledTime() const { return m_unscaledTime; }
    /// Scaled seconds of physics steps run so far.
    double FixedTime() const { return m_fixedTime; }
    /// Frames started since the clock started.
    std::int64_t FrameCount() const { return m_frameCount; }
    /// Largest unscaled delta a frame may take, in seconds (a hitch is spread no further).
    float MaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { m_maximumDeltaTime = seconds; }
    /// True while physics-step hooks run.
    bool InFixedStep() const { return m_inFixedStep; }

private:
    friend class ClockDriver;

    float m_timeScale = 1.0f;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    std::int64_t m_frameCount = 0;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    bool m_inFixedStep = false;
    bool m_paused = false;
};

/// The frame loop's hold on a clock: the one way to move time. World's frame loop uses it, and so do
/// tests and benchmarks that step a scheduler without a world; game code never does.
class ClockDriver {
public:
    /// Sets every reading back to zero, the scale to 1 and clears the pause.
    static void Reset(Clock& clock) { clock = Clock{}; }
    /// Starts a frame: caps the unscaled delta, scales it (0 while paused), advances both clocks and the
    /// frame count.
    static void BeginFrame(Clock& clock, float unscaledDelta);
    /// Brackets the physics-step hooks.
    static void SetInFixedStep(Clock& clock, bool inStep) { clock.m_inFixedStep = inStep; }
    /// Records one physics step of FixedDeltaTime as done.
    static void AdvanceFixedTime(Clock& clock) { clock.m_fixedTime += Clock::FixedDeltaTime; }
};

}  // namespace Engine
