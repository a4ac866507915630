#pragma once

namespace App {

/// Frames per second over the last half second of real time, for the window title and the on-screen
/// readout.
class FpsCounter {
public:
    /// Counts one frame that took `seconds`; true when the reading changed.
    bool Frame(double seconds);
    /// The latest reading (0 until half a second has been counted).
    double Fps() const { return m_fps; }

private:
    double m_elapsed = 0.0;
    int m_frames = 0;
    double m_fps = 0.0;
};

}  // namespace App
