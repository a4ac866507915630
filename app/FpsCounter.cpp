/*
 * Averages over stretches of at least 0.5 s: 30 frames in 0.5 s read 60.
 */
#include "app/FpsCounter.h"

namespace App {

bool FpsCounter::Frame(double seconds)
{
    m_elapsed += seconds;
    ++m_frames;
    if (m_elapsed < 0.5) return false;
    m_fps = m_frames / m_elapsed;
    m_elapsed = 0.0;
    m_frames = 0;
    return true;
}

}  // namespace App
