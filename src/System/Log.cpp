// The log: one text file written line by line, filtered by a level threshold.
#include "System/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <mutex>
#include <sstream>

#include "Platform/Clock.h"
#include "Platform/PathResolver.h"

int g_nLogThreshold = 101;

namespace {

// Guards the open file: the network thread logs bad messages while the main thread may reopen.
std::mutex g_logMutex;
FILE* g_pLogFile = nullptr;
// The file the log was last opened on, which a reopening begins afresh.
std::string g_logPath = "result.txt";
bool g_bExitHandlerRegistered = false;
std::atomic<LOG_ProblemWatcher> g_pfnWatcher{nullptr};

constexpr size_t LOG_LINE_BUFFER = 512;

bool IsBelowThreshold(int nLevel)
{
    return static_cast<unsigned>(nLevel) < static_cast<unsigned>(g_nLogThreshold);
}

void WriteLocked(int nLevel, const std::string& text)
{
    if (IsBelowThreshold(nLevel) || g_pLogFile == nullptr) return;
    std::fputs(text.c_str(), g_pLogFile);
    std::fflush(g_pLogFile);
}

void CloseLocked()
{
    if (g_pLogFile == nullptr) return;
    WriteLocked(LOG_LEVEL_ERROR,
                LOG_FormatLocalTime("\n\n****************** Log file closed %c %p\n\n"));
    std::fclose(g_pLogFile);
    g_pLogFile = nullptr;
}

HRESULT OpenLocked(const char* pszPath)
{
    CloseLocked();
    if (pszPath == nullptr || *pszPath == '\0') return E_FAIL;
    const std::string realPath = PLAT_ResolvePath(pszPath);
    g_pLogFile = std::fopen(realPath.c_str(), "w");
    if (g_pLogFile == nullptr) return E_FAIL;
    g_logPath = pszPath;
    PLAT_NoteFileCreated(realPath);
    // Once per process: the log is reopened many times in a long campaign.
    if (!g_bExitHandlerRegistered) {
        g_bExitHandlerRegistered = std::atexit(LOG_Close) == 0;
    }
    WriteLocked(LOG_LEVEL_ERROR, "*** Log File Opened ***\n");
    WriteLocked(LOG_LEVEL_ERROR, LOG_FormatLocalTime("Time: %c %p \n"));
    return S_OK;
}

// Formats into the line buffer; a longer line is formatted again at its full length rather than cut.
std::string FormatLine(const char* pszFormat, va_list args)
{
    char buffer[LOG_LINE_BUFFER];
    va_list copy;
    va_copy(copy, args);
    const int nLength = std::vsnprintf(buffer, sizeof buffer, pszFormat, copy);
    va_end(copy);
    if (nLength < 0) return {};
    if (static_cast<size_t>(nLength) < sizeof buffer) return std::string(buffer, nLength);
    std::string line(static_cast<size_t>(nLength) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), pszFormat, args);
    line.resize(static_cast<size_t>(nLength));
    return line;
}

}  // namespace

// The long date-and-time form and the AM/PM mark are strftime's "%c" and "%p" of the C locale, so
// the log reads the same on every machine.
std::string LOG_FormatLocalTime(const char* pszFormat)
{
    const std::tm local = PLAT_GetLocalTime();
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::put_time(&local, pszFormat);
    return stream.str();
}

HRESULT LOG_Open(const char* pszPath)
{
    const std::lock_guard lock(g_logMutex);
    return OpenLocked(pszPath);
}

HRESULT LOG_Write(int nLevel, const char* pszFormat, ...)
{
    const LOG_ProblemWatcher pfnWatcher = nLevel >= LOG_LEVEL_ERROR ? g_pfnWatcher.load() : nullptr;
    if (IsBelowThreshold(nLevel) && pfnWatcher == nullptr) return S_OK;
    if (pszFormat == nullptr) return E_FAIL;

    va_list args;
    va_start(args, pszFormat);
    const std::string line = FormatLine(pszFormat, args);
    va_end(args);
    if (pfnWatcher != nullptr) pfnWatcher(nLevel, line.c_str());
    if (IsBelowThreshold(nLevel)) return S_OK;

    const std::lock_guard lock(g_logMutex);
    if (g_pLogFile == nullptr && FAILED(OpenLocked("result.txt"))) return E_FAIL;
    WriteLocked(nLevel, line);
    return S_OK;
}

HRESULT LOG_Reopen()
{
    const std::lock_guard lock(g_logMutex);
    return OpenLocked(std::string(g_logPath).c_str());
}

void LOG_SetProblemWatcher(LOG_ProblemWatcher pfnWatcher)
{
    g_pfnWatcher.store(pfnWatcher);
}

void LOG_WriteTime(int nLevel)
{
    LOG_Write(nLevel, "%s", LOG_FormatLocalTime("Time: %c %p \n").c_str());
}

void LOG_Close()
{
    const std::lock_guard lock(g_logMutex);
    CloseLocked();
}
