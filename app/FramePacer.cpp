#include "app/FramePacer.h"

#include <thread>

namespace App {

FramePacer::FramePacer(double framesPerSecond) : m_period(1.0 / framesPerSecond) { Restart(); }

void FramePacer::Restart() { m_next = Clock::now() + std::chrono::duration_cast<Clock::duration>(m_period); }

void FramePacer::Wait()
{
    const auto now = Clock::now();
    if (now > m_next + std::chrono::duration_cast<Clock::duration>(m_period)) {
        m_next = now + std::chrono::duration_cast<Clock::duration>(m_period);
        return;
    }
    // Sleep most of the way, then spin the last stretch: sleeps overshoot by up to a millisecond or so.
    const auto spinFrom = m_next - std::chrono::milliseconds(1);
    if (now < spinFrom) std::this_thread::sleep_until(spinFrom);
    while (Clock::now() < m_next) std::this_thread::yield();
    m_next += std::chrono::duration_cast<Clock::duration>(m_period);
}

}  // namespace App
