// The arguments of datatool's commands: whole numbers, and the checks that tell what was wrong.
#pragma once

// True when pszText is a whole decimal number, nothing else, within nMin..nMax (no overflow).
bool DATATOOL_ParseLong(const char* pszText, long nMin, long nMax, long& nValue);
bool DATATOOL_ParseLongLong(const char* pszText, long long nMin, long long nMax, long long& nValue);

// As DATATOOL_ParseLong; when false, "NAME 'text' is not a whole number of MIN to MAX" is printed. The caller
// prints its usage line after it.
bool DATATOOL_ArgLong(const char* pszName, const char* pszText, long nMin, long nMax, long& nValue);
bool DATATOOL_ArgLongLong(const char* pszName, const char* pszText, long long nMin, long long nMax, long long& nValue);
// A finite decimal number within dMin..dMax (below dMax when bBelowMax); when not, "NAME 'text' is not a
// number of MIN to MAX" is printed.
bool DATATOOL_ArgNumber(const char* pszName, const char* pszText, double dMin, double dMax, bool bBelowMax,
                        double& dValue);
// MAP: `field` (false) or `castle` (true); when neither, "unknown map 'x': field or castle" is printed.
bool DATATOOL_ArgMap(const char* pszText, bool& bCastle);
// True when argc is one of the counts (a list ended by -1); else "N arguments given: COUNTS expected" is printed.
bool DATATOOL_ArgCount(int argc, const int* pnCounts);
template <typename... TCount>
bool DATATOOL_ArgCountIs(int argc, TCount... nCounts)
{
    const int anCounts[] = {nCounts..., -1};
    return DATATOOL_ArgCount(argc, anCounts);
}
// True when the word is the keyword; else "'x' where KEYWORD belongs" is printed.
bool DATATOOL_ArgWord(const char* pszText, const char* pszKeyword);
// Prints "datatool: <reason>" and the usage line after it; returns 1.
int DATATOOL_UsageFail(const char* pszUsage, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
