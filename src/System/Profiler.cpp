// CProfiler: named timers, their report, and the PROFILER_ functions over the global instance.
#include "System/Profiler.h"

#include <cstdio>
#include <new>

#include "System/Log.h"
#include "Platform/Clock.h"
#include "Platform/PathResolver.h"

namespace {

// Accumulates per-label timings and writes them out as a text report. Starting a label looks up
// its index in the name map, creating a timer on first use, then stamps the clock and counts the
// call; stopping it adds the elapsed milliseconds to the total, the extremes and the list of call
// lengths. The report walks the name map twice, first for the summary table and then for the
// single calls. The PROFILER_ functions forward to this one instance, which exists only between
// PROFILER_Create and PROFILER_Destroy.
std::unique_ptr<CProfiler> g_pProfiler;

// Milliseconds to seconds in the report: the single-precision 0.001 in extended precision, so the
// figures match earlier reports digit for digit.
constexpr long double MS_TO_SECONDS = 0.001f;

// The float constant is slightly above 0.001, so 1000000 ms prints as 1000.000047.
long double ToSeconds(unsigned nMilliseconds)
{
    return static_cast<long double>(nMilliseconds) * MS_TO_SECONDS;
}

// The field widths match the header printed by Dump. A null timer still gets its label and index,
// with the other columns left empty.
void WriteSummaryLine(FILE* pFile, const std::string& label, int nIndex, const CProfilerTimer* pTimer)
{
    std::fprintf(pFile, "%-50s%10d", label.c_str(), nIndex);
    if (pTimer != nullptr) {
        const int nCalls = pTimer->GetCallCount();
        // Total milliseconds over calls times 1000 gives seconds per call: 1500 ms in 3 calls is
        // 1500 / 3000 = 0.5. Calls are counted at the start, so one still running already lowers
        // the average.
        const double dPerCall =
            nCalls == 0 ? 0.0 : static_cast<double>(pTimer->GetTotal()) / (nCalls * 1000.0);
        std::fprintf(pFile, "%18Lf%18f%18Lf%18Lf%18d", ToSeconds(pTimer->GetTotal()), dPerCall,
                     ToSeconds(pTimer->GetLongestCall()), ToSeconds(pTimer->GetShortestCall()),
                     nCalls);
    }
    std::fputs("\n", pFile);
}

void WriteCallLengths(FILE* pFile, const std::string& label, int nIndex, const CProfilerTimer* pTimer)
{
    std::fprintf(pFile, "TimerName:%s|Timer#:%5d\n", label.c_str(), nIndex);
    if (pTimer != nullptr) {
        int nCall = 0;
        for (const unsigned nLength : pTimer->GetCallLengths()) {
            std::fprintf(pFile, "Call#%5d:%Lf|", nCall, ToSeconds(nLength));
            // The increment comes first, so the line breaks after calls 9, 19 and so on, ten to a
            // line.
            if (++nCall % 10 == 0) std::fputs("\n", pFile);
        }
    }
    std::fputs("\n\n", pFile);
}

}  // namespace

CProfiler::CProfiler() : m_pfnClock(PLAT_GetTickCount) {}

CProfiler::~CProfiler() { Clear(); }

// A valid index may still have an empty slot, so callers check the pointer as well.
bool CProfiler::IsValidIndex(int nIndex) const
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_timers.size();
}

CProfilerTimer* CProfiler::CreateTimer(int nIndex)
{
    if (!IsValidIndex(nIndex)) return nullptr;
    // Assigning destroys the timer held here before, so pointers to it become invalid.
    m_timers[nIndex] = std::make_unique<CProfilerTimer>(nIndex);
    return m_timers[nIndex].get();
}

CProfilerTimer* CProfiler::CreateTimer(const char* pszLabel)
{
    if (pszLabel == nullptr) return nullptr;
    // Counted from the last index given out, not from the array size, because Clear empties the
    // array but keeps the count.
    const int nIndex = m_nLastIndex + 1;
    m_nLastIndex = nIndex;
    // A label that already exists is moved to the new index; its former timer stays in the array
    // but is no longer found by name.
    m_nameIndex[pszLabel] = nIndex;
    // The array must grow first, or CreateTimer(int) would reject the index. After a Clear that
    // followed indices 0 to 4, the next label gets 5 and slots 0 to 4 stay null.
    m_timers.resize(static_cast<size_t>(nIndex) + 1);
    return CreateTimer(nIndex);
}

CProfilerTimer* CProfiler::StartTimer(int nIndex, int /*nUnused*/)
{
    if (!IsValidIndex(nIndex)) return nullptr;
    CProfilerTimer* pTimer = m_timers[nIndex].get();
    // Fills a slot left null by the resize in CreateTimer.
    if (pTimer == nullptr) pTimer = CreateTimer(nIndex);
    // One start tick is kept per timer, so a second start before the stop replaces the first.
    pTimer->m_nStartTick = m_pfnClock();
    ++pTimer->m_nCallCount;
    return pTimer;
}

CProfilerTimer* CProfiler::StartTimer(const char* pszLabel, int nUnused)
{
    if (pszLabel == nullptr) return nullptr;
    const auto found = m_nameIndex.find(pszLabel);
    if (found != m_nameIndex.end()) return StartTimer(found->second, nUnused);
    const CProfilerTimer* pTimer = CreateTimer(pszLabel);
    // The new timer is never null here: the label was checked and its slot has just been made.
    return StartTimer(pTimer->GetIndex(), nUnused);
}

// Across a clock wrap, a start at 4294967290 and a stop at 10 give 16 ms.
void CProfiler::StopTimer(int nIndex)
{
    if (!IsValidIndex(nIndex) || m_timers[nIndex] == nullptr) return;
    CProfilerTimer& timer = *m_timers[nIndex];
    // Unsigned subtraction absorbs the clock wrapping after about 49.7 days.
    const unsigned nElapsed = timer.m_nStartTick == 0 ? 0u : m_pfnClock() - timer.m_nStartTick;
    timer.m_nTotal += nElapsed;
    if (nElapsed > timer.m_nLongestCall) timer.m_nLongestCall = nElapsed;
    // Tested separately from the longest, since one call can set both.
    if (nElapsed < timer.m_nShortestCall) timer.m_nShortestCall = nElapsed;
    timer.AddCallLength(nElapsed);
}

void CProfiler::StopTimer(const char* pszLabel)
{
    if (pszLabel == nullptr) return;
    const auto found = m_nameIndex.find(pszLabel);
    if (found != m_nameIndex.end()) StopTimer(found->second);
}

// Unlike StartTimer, an unknown label creates nothing.
CProfilerTimer* CProfiler::GetTimer(const char* pszLabel) const
{
    if (pszLabel == nullptr) return nullptr;
    const auto found = m_nameIndex.find(pszLabel);
    if (found == m_nameIndex.end() || !IsValidIndex(found->second)) return nullptr;
    return m_timers[found->second].get();
}

// Destroys the timers, so pointers handed out earlier become invalid. m_nLastIndex is kept, so
// later labels continue the numbering.
void CProfiler::Clear()
{
    m_timers.clear();
    m_nameIndex.clear();
}

void CProfiler::Dump(const char* pszPath) const
{
    if (pszPath == nullptr || *pszPath == '\0') return;
    const std::string realPath = PLAT_ResolvePath(pszPath);
    FILE* pFile = std::fopen(realPath.c_str(), "w");
    if (pFile == nullptr) return;
    PLAT_NoteFileCreated(realPath);

    std::fprintf(pFile, "TIMER DATA DUMP\n-----\nFile: %s\n", pszPath);
    std::fputs(LOG_FormatLocalTime("Time: %c %p \n-----\n").c_str(), pFile);
    std::fputs("SUMMARY TABLE:\n-----\n", pFile);
    std::fprintf(pFile, "%-50s%10s%18s%18s%18s%18s%18s\n", "TimerName:", "Timer#:", "ElapsedTime:",
                 "AvgTimePerCall:", "MaxCallLength:", "MinCallLength:", "TotalCalls:");
    // Rows come in the map's byte order of labels, not in index order.
    for (const auto& [label, nIndex] : m_nameIndex) {
        WriteSummaryLine(pFile, label, nIndex, IsValidIndex(nIndex) ? m_timers[nIndex].get() : nullptr);
    }
    std::fputs("\n-----\n", pFile);
    for (const auto& [label, nIndex] : m_nameIndex) {
        WriteCallLengths(pFile, label, nIndex, IsValidIndex(nIndex) ? m_timers[nIndex].get() : nullptr);
    }
    std::fputs("-----\n", pFile);
    std::fclose(pFile);
}

CProfiler* PROFILER_Create()
{
    // The new profiler is built before the old one is destroyed; if its allocation fails, the old
    // one still goes and the result is null.
    g_pProfiler.reset(new (std::nothrow) CProfiler);
    return g_pProfiler.get();
}

void PROFILER_Destroy() { g_pProfiler.reset(); }

CProfilerTimer* PROFILER_StartTimer(const char* pszLabel, int nUnused)
{
    return g_pProfiler ? g_pProfiler->StartTimer(pszLabel, nUnused) : nullptr;
}

void PROFILER_StopTimer(const char* pszLabel)
{
    if (g_pProfiler) g_pProfiler->StopTimer(pszLabel);
}

CProfilerTimer* PROFILER_GetTimer(const char* pszLabel)
{
    return g_pProfiler ? g_pProfiler->GetTimer(pszLabel) : nullptr;
}

void PROFILER_Dump(const char* pszPath)
{
    if (g_pProfiler) g_pProfiler->Dump(pszPath);
}
