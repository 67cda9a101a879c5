// The log file "result.txt" and its level threshold.
#pragma once

#include <string>

#include "Platform/Status.h"

// Lines below this level are dropped before any formatting; 101 at program start.
extern int g_nLogThreshold;

constexpr int LOG_LEVEL_TRACE = 25;
constexpr int LOG_LEVEL_WARNING = 75;
constexpr int LOG_LEVEL_ERROR = 100;
constexpr int LOG_LEVEL_COMMAND_LINE = 200;

HRESULT LOG_Open(const char* pszPath);
// Closes the log and begins afresh the file it was last opened on ("result.txt" before any LOG_Open).
HRESULT LOG_Reopen();
HRESULT LOG_Write(int nLevel, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
void LOG_WriteTime(int nLevel);
void LOG_Close();

// The local time formatted by strftime rules in the C locale, whatever the process locale is.
std::string LOG_FormatLocalTime(const char* pszFormat);

// Sees every line of level LOG_LEVEL_ERROR or above, whatever the threshold, so that the program
// can say on its error stream why it ends; null: none. Called on the thread that logs.
using LOG_ProblemWatcher = void (*)(int nLevel, const char* pszLine);
void LOG_SetProblemWatcher(LOG_ProblemWatcher pfnWatcher);

// Errors in data read from a file or a peer: logged above the normal threshold, so a broken file
// is always named in the log.
constexpr int LOG_LEVEL_BAD_INPUT = 150;
// Failures of the program's own links (a network session that cannot send or listen): logged above the normal
// threshold too, unlike the chatter of level LOG_LEVEL_ERROR.
constexpr int LOG_LEVEL_FAILURE = 150;
