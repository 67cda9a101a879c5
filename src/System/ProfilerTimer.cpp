// CProfilerTimer: call lengths and rates of one named timer.
#include "System/ProfilerTimer.h"

#include <algorithm>
#include <numeric>

CProfilerTimer::CProfilerTimer(int nIndex) : m_nIndex(nIndex) {}

void CProfilerTimer::AddCallLength(unsigned nMilliseconds)
{
    m_callLengths.push_back(nMilliseconds);
    while (m_callLengths.size() > m_nLengthCap) m_callLengths.pop_front();
}

double CProfilerTimer::GetAverageRate() const
{
    if (m_nTotal == 0) return -1.0;
    return static_cast<double>(m_nCallCount) * 1000.0 / static_cast<double>(m_nTotal);
}

double CProfilerTimer::GetRecentRate() const
{
    constexpr size_t RECENT_CALLS = 5;
    const size_t nCalls = std::min(RECENT_CALLS, m_callLengths.size());
    if (nCalls == 0) return 0.0;
    const uint64_t nSum = std::accumulate(m_callLengths.end() - static_cast<std::ptrdiff_t>(nCalls),
                                          m_callLengths.end(), uint64_t{0});
    // Calls too short for the millisecond clock have no measurable rate, as with a zero total.
    if (nSum == 0) return -1.0;
    return static_cast<double>(nCalls) * 1000.0 / static_cast<double>(nSum);
}
