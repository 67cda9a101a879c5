// Checks shared by the 3D engine's record readers.
#include "Engine3D/RecordCheck.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "System/File.h"
#include "System/Log.h"

// Each record reader can return the result of E3D_FailRecord directly, so one statement logs the
// reason, fails the file and yields false. The two checks after it only answer; reporting is left
// to their callers.
bool E3D_FailRecord(CFile& file, const char* pszRecord, const char* pszFormat, ...)
{
    char reason[256];
    std::va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(reason, sizeof reason, pszFormat, args);
    va_end(args);
    const char* pszPath = file.GetPath().empty() ? "memory" : file.GetPath().c_str();
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s(%s): %s\n", pszRecord, pszPath, reason);
    file.SetFailed();
    return false;
}

bool E3D_CountFits(CFile& file, int nCount, unsigned nMinBytes)
{
    if (nCount < 0) return false;
    // Widened to 64 bits before multiplying, so a large count cannot wrap round to a small product
    // and pass.
    return uint64_t(nCount) * nMinBytes <= file.GetBytesLeft();
}

bool E3D_IsGamePath(const char* pszName)
{
    if (!pszName) return false;
    if (pszName[0] == '/' || pszName[0] == '\\') return false;
    const char* pszComponent = pszName;
    for (const char* p = pszName;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            // Refuses only a component of exactly two dots: "a/../b" fails at its second
            // separator, while "a..b" passes.
            if (p - pszComponent == 2 && pszComponent[0] == '.' && pszComponent[1] == '.') return false;
            if (*p == '\0') return true;
            pszComponent = p + 1;
        }
    }
}
