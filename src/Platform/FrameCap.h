// CPlatFrameCap: keeps presented frames to at most the display's refresh rate by sleeping.
#pragma once

#include <chrono>

class CPlatFrameCap {
public:
    // Frames a second when the display does not say.
    static constexpr int DEFAULT_RATE = 60;

    // A rate of 0 or less (unknown) is DEFAULT_RATE.
    void SetRate(int nFramesPerSecond);
    int GetRate() const { return m_nRate; }
    // Off, Wait returns at once (benchmarks measure frames without the display's pace).
    void SetOn(bool bOn) { m_bOn = bOn; }
    bool IsOn() const { return m_bOn; }
    // Sleeps until one frame period has passed since the previous frame's slot; a frame that is
    // already late starts a new slot at once, so late frames never bunch up afterwards.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    int m_nRate = DEFAULT_RATE;
    Clock::duration m_period = std::chrono::microseconds(1000000 / DEFAULT_RATE);
    Clock::time_point m_next{};
    bool m_bOn = true;
};
