#pragma once

#include <chrono>

namespace App {

/// Holds a loop to a steady frame rate when nothing else does (no vsync): each frame ends on the next
/// tick of a fixed period, and a loop that fell more than a frame behind starts counting afresh
/// instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond = 60.0);

    /// Sleeps until the end of the current frame's period.
    void Wait();
    /// Starts counting from now (after a pause).
    void Restart();
    /// Seconds per frame.
    double Period() const { return m_period.count(); }

private:
    std::chrono::duration<double> m_period;
    Clock::time_point m_next;
};

}  // namespace App
