// What every fuzz target shares: the log written nowhere at every level, and the input opened as a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

namespace FuzzInput {

// Every log line is formatted (their arguments come from the input too) and then dropped.
inline void QuietLog()
{
    static const bool s_bDone = [] {
        g_nLogThreshold = 0;
        LOG_Open("/dev/null");
        return true;
    }();
    (void)s_bDone;
}

// Opens the bytes as a file read from memory, with the log quietened.
inline void Open(CFile& file, const uint8_t* pData, size_t nSize)
{
    QuietLog();
    file.OpenMemory(pData, nSize);
}

} // namespace FuzzInput
