// Whole-number arguments of datatool's commands.
#include "ArgParse.h"

#include <cerrno>
#include <cstdlib>

bool DATATOOL_ParseLongLong(const char* pszText, long long nMin, long long nMax, long long& nValue)
{
    if (!pszText || !*pszText) return false;
    char* pEnd = nullptr;
    errno = 0;
    nValue = std::strtoll(pszText, &pEnd, 10);
    return errno == 0 && *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

bool DATATOOL_ParseLong(const char* pszText, long nMin, long nMax, long& nValue)
{
    long long nWide = 0;
    const bool bOk = DATATOOL_ParseLongLong(pszText, nMin, nMax, nWide);
    nValue = static_cast<long>(nWide);
    return bOk;
}
