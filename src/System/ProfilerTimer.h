// CProfilerTimer: the measurements of one named profiler timer.
#pragma once

#include <cstdint>
#include <deque>

// The newest call lengths a timer keeps; the totals, extremes and count cover every call.
constexpr unsigned PROFILER_MAX_CALL_LENGTHS = 1000;

class CProfilerTimer {
public:
    explicit CProfilerTimer(int nIndex);
    virtual ~CProfilerTimer() = default;

    // Appends a call length, then drops the oldest while more than the cap are held.
    void AddCallLength(unsigned nMilliseconds);

    // Calls per second over the timer's life; -1.0 while no time has been measured.
    double GetAverageRate() const;
    // Calls per second over the newest five calls; 0.0 with no calls, -1.0 when they took 0 ms.
    double GetRecentRate() const;

    uint32_t GetStartTick() const { return m_nStartTick; }
    unsigned GetLongestCall() const { return m_nLongestCall; }
    unsigned GetShortestCall() const { return m_nShortestCall; }
    const std::deque<unsigned>& GetCallLengths() const { return m_callLengths; }
    int GetCallCount() const { return m_nCallCount; }
    int GetIndex() const { return m_nIndex; }
    unsigned GetLengthCap() const { return m_nLengthCap; }
    unsigned GetTotal() const { return m_nTotal; }

private:
    friend class CProfiler;

    uint32_t m_nStartTick = 0;  // clock at the last start; 0 until first started
    unsigned m_nLongestCall = 0;
    unsigned m_nShortestCall = 0x7fffffff;
    std::deque<unsigned> m_callLengths;  // oldest first
    int m_nCallCount = 0;                // number of starts
    int m_nIndex;
    unsigned m_nLengthCap = PROFILER_MAX_CALL_LENGTHS;
    unsigned m_nTotal = 0;  // sum of every call length, in ms
};
