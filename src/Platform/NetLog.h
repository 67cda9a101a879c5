// Log lines of the network session, passed to the program's log through a handler it installs.
#pragma once

// What a line reports: a failure of the session itself, or a peer's message that was refused.
constexpr int NET_LOG_ERROR = 0;
constexpr int NET_LOG_BAD_INPUT = 1;

// Called on any thread (the network threads too); null (the default) drops the lines.
using NET_LogHandler = void (*)(int nKind, const char* pszText);
void NET_SetLogHandler(NET_LogHandler pfnHandler);

void NET_Log(int nKind, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
