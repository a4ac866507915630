#pragma once

#include <cstdint>

namespace Engine {

/// The process-wide clock. The frame loop advances it; game code reads it. One global time scale
/// is shared by the whole process and survives scene loads.
class Time {
public:
    /// Seconds of the fixed physics step, in scaled time.
    static constexpr float FixedDeltaTime = 0.02f;

    /// The global time scale (1 = normal speed, 0 = frozen). Negative values are clamped to 0.
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

    /// Pauses (true) or resumes the game clock from the next frame on: while paused every frame's scaled
    /// delta is 0 (no physics step, scaled wait or tween advances) and the time scale is left as it is,
    /// so writers of the scale keep working and resuming restores their value. Unscaled time goes on.
    static void SetPaused(bool paused) { s_paused = paused; }
    static bool IsPaused() { return s_paused; }

    /// Scaled seconds of this frame; inside a physics step, the fixed step.
    static float DeltaTime() { return s_inFixedStep ? FixedDeltaTime : s_deltaTime; }
    /// Unscaled seconds of this frame, after the cap.
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    /// Scaled seconds since the clock was reset, at the start of this frame.
    static double ElapsedTime() { return s_time; }
    /// Unscaled seconds since the clock was reset, at the start of this frame.
    static double UnscaledTime() { return s_unscaledTime; }
    /// Scaled seconds of physics steps run so far.
    static double FixedTime() { return s_fixedTime; }
    /// Frames started since the clock was reset.
    static std::int64_t FrameCount() { return s_frameCount; }
    /// Largest unscaled delta a frame may take, in seconds (a hitch is spread no further).
    static float MaximumDeltaTime() { return s_maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { s_maximumDeltaTime = seconds; }
    /// True while physics-step hooks run.
    static bool InFixedStep() { return s_inFixedStep; }

    /// Sets every reading back to zero, the scale to 1 and resumes the clock; called when a world is created.
    static void Reset();

    /// Starts a frame: caps the unscaled delta, scales it, advances both clocks and the frame count.
    /// Called by the frame loop once per frame (tests may call it to drive time directly).
    static void BeginFrame(float unscaledDelta);
    /// Marks the physics-step hooks as running; the frame loop brackets each step with it.
    static void SetInFixedStep(bool inStep) { s_inFixedStep = inStep; }
    /// Records one physics step of FixedDeltaTime as done.
    static void AdvanceFixedTime() { s_fixedTime += FixedDeltaTime; }

private:
    static inline float s_timeScale = 1.0f;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline std::int64_t s_frameCount = 0;
    static inline float s_maximumDeltaTime = 1.0f / 3.0f;
    static inline bool s_inFixedStep = false;
    static inline bool s_paused = false;
};

}  // namespace Engine
