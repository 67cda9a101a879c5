// The arguments of datatool's commands: whole numbers, and the checks that tell what was wrong.
#include "ArgParse.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commands.h"

// Turns the words of a command line into checked values. The whole-number functions all end in
// this one, which refuses null and empty text, and the Arg functions add a printed reason through
// DATATOOL_Fail. They return false after printing, so a command can chain them with || and stop at
// the first bad word, then print its usage line. The output value may be changed even when the
// answer is false.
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
    // Loses nothing on success, since the value then lies between two long limits.
    nValue = static_cast<long>(nWide);
    return bOk;
}

bool DATATOOL_ArgLongLong(const char* pszName, const char* pszText, long long nMin, long long nMax, long long& nValue)
{
    if (DATATOOL_ParseLongLong(pszText, nMin, nMax, nValue)) return true;
    // A null text is printed as empty, because %s must not be given a null pointer.
    DATATOOL_Fail("%s '%s' is not a whole number of %lld to %lld", pszName, pszText ? pszText : "", nMin, nMax);
    return false;
}

bool DATATOOL_ArgLong(const char* pszName, const char* pszText, long nMin, long nMax, long& nValue)
{
    long long nWide = 0;
    const bool bOk = DATATOOL_ArgLongLong(pszName, pszText, nMin, nMax, nWide);
    nValue = static_cast<long>(nWide);
    return bOk;
}

bool DATATOOL_ArgNumber(const char* pszName, const char* pszText, double dMin, double dMax, bool bBelowMax,
                        double& dValue)
{
    char* pEnd = nullptr;
    dValue = std::strtod(pszText, &pEnd);
    // An unmoved pEnd means no number was found, and isfinite turns away the "inf" and "nan" that
    // strtod accepts. With dMax 360, the text "360" passes only when bBelowMax is false.
    if (pEnd != pszText && *pEnd == '\0' && std::isfinite(dValue) && dValue >= dMin &&
        (bBelowMax ? dValue < dMax : dValue <= dMax))
        return true;
    DATATOOL_Fail("%s '%s' is not a number of %g to %s%g", pszName, pszText, dMin, bBelowMax ? "below " : "", dMax);
    return false;
}

bool DATATOOL_ArgMap(const char* pszText, bool& bCastle)
{
    bCastle = std::strcmp(pszText, "castle") == 0;
    if (bCastle || std::strcmp(pszText, "field") == 0) return true;
    DATATOOL_Fail("unknown map '%s': field or castle", pszText);
    return false;
}

bool DATATOOL_ArgCount(int argc, const int* pnCounts)
{
    std::string expected;
    for (const int* p = pnCounts; *p >= 0; ++p) {
        if (*p == argc) return true;
        // Looks one entry ahead to choose the separator, so the list must end in a negative
        // number: 4, 5, 6, -1 gives "4, 5 or 6".
        if (!expected.empty()) expected += p[1] >= 0 ? ", " : " or ";
        expected += std::to_string(*p);
    }
    DATATOOL_Fail("%d argument%s given: %s expected", argc, argc == 1 ? "" : "s", expected.c_str());
    return false;
}

bool DATATOOL_ArgWord(const char* pszText, const char* pszKeyword)
{
    if (std::strcmp(pszText, pszKeyword) == 0) return true;
    DATATOOL_Fail("'%s' where %s belongs", pszText, pszKeyword);
    return false;
}

int DATATOOL_UsageFail(const char* pszUsage, const char* pszFormat, ...)
{
    std::va_list args;
    va_start(args, pszFormat);
    std::fprintf(stderr, "datatool: ");
    std::vfprintf(stderr, pszFormat, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    // The usage text goes in as an argument, so a percent sign in it isn't read as a format.
    return DATATOOL_Fail("%s", pszUsage);
}
