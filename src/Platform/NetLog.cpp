// Log lines of the network session, passed to the program's log through a handler it installs.
#include "Platform/NetLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<NET_LogHandler> g_pfnLogHandler{nullptr};

}  // namespace

void NET_SetLogHandler(NET_LogHandler pfnHandler)
{
    g_pfnLogHandler.store(pfnHandler);
}

void NET_Log(int nKind, const char* pszFormat, ...)
{
    const NET_LogHandler pfnHandler = g_pfnLogHandler.load();
    if (pfnHandler == nullptr) return;
    char buffer[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    pfnHandler(nKind, buffer);
}
