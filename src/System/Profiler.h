// CProfiler: named timers for measuring code, and the PROFILER_ functions over the one instance.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "System/ProfilerTimer.h"

class CProfiler {
public:
    using ClockFunction = uint32_t (*)();

    CProfiler();
    virtual ~CProfiler();

    CProfiler(const CProfiler&) = delete;
    CProfiler& operator=(const CProfiler&) = delete;

    // Replaces the timer at an index the array already holds.
    CProfilerTimer* CreateTimer(int nIndex);
    // Gives a label the next unused index and a new timer there.
    CProfilerTimer* CreateTimer(const char* pszLabel);

    CProfilerTimer* StartTimer(int nIndex, int nUnused);
    CProfilerTimer* StartTimer(const char* pszLabel, int nUnused);
    void StopTimer(int nIndex);
    void StopTimer(const char* pszLabel);

    CProfilerTimer* GetTimer(const char* pszLabel) const;
    void Clear();
    // Writes the timer report to a text file; nothing happens when it cannot be opened.
    void Dump(const char* pszPath) const;

    // The millisecond clock; the platform's by default, replaced by tests.
    void SetClock(ClockFunction pfnClock) { m_pfnClock = pfnClock; }

private:
    bool IsValidIndex(int nIndex) const;

    // Label to timer index, in byte order; looked up by a label without making a string of it.
    std::map<std::string, int, std::less<>> m_nameIndex;
    int m_nLastIndex = -1;                   // indices are never reused
    std::vector<std::unique_ptr<CProfilerTimer>> m_timers;
    ClockFunction m_pfnClock;
};

// Each does nothing and returns null while no profiler exists.
CProfiler* PROFILER_Create();
void PROFILER_Destroy();
CProfilerTimer* PROFILER_StartTimer(const char* pszLabel, int nUnused);
void PROFILER_StopTimer(const char* pszLabel);
CProfilerTimer* PROFILER_GetTimer(const char* pszLabel);
void PROFILER_Dump(const char* pszPath);

// Times the enclosing block under a label: the timer starts here and stops when the block ends.
class CProfilerScope {
public:
    explicit CProfilerScope(const char* pszLabel) : m_pszLabel(pszLabel) { PROFILER_StartTimer(pszLabel, 0); }
    ~CProfilerScope() { PROFILER_StopTimer(m_pszLabel); }
    CProfilerScope(const CProfilerScope&) = delete;
    CProfilerScope& operator=(const CProfilerScope&) = delete;

private:
    const char* m_pszLabel;
};
