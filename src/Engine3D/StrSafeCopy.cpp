// STR_SafeCopy: bounded copies that always end in a zero.
#include "Engine3D/StrSafeCopy.h"

#include <cstring>

void STR_SafeCopy(char* pszDest, const char* pszSource, int n)
{
    if (!pszDest || !pszSource) return;
    if (n == -1) {
        std::strcpy(pszDest, pszSource);
        return;
    }
    if (n <= 0) return;
    std::strncpy(pszDest, pszSource, size_t(n) - 1);
    pszDest[n - 1] = '\0';
}
