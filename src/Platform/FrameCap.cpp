// CPlatFrameCap: keeps presented frames to at most the display's refresh rate by sleeping.
#include "Platform/FrameCap.h"

#include <thread>

void CPlatFrameCap::SetRate(int nFramesPerSecond)
{
    m_nRate = nFramesPerSecond > 0 ? nFramesPerSecond : DEFAULT_RATE;
    m_period = std::chrono::microseconds(1000000 / m_nRate);
}

void CPlatFrameCap::Wait()
{
    if (!m_bOn) return;
    const Clock::time_point now = Clock::now();
    if (now >= m_next) {
        m_next = now + m_period;
        return;
    }
    std::this_thread::sleep_until(m_next);
    m_next += m_period;
}
