// Whole-number arguments of datatool's commands.
#pragma once

// True when pszText is a whole decimal number, nothing else, within nMin..nMax (no overflow).
bool DATATOOL_ParseLong(const char* pszText, long nMin, long nMax, long& nValue);
bool DATATOOL_ParseLongLong(const char* pszText, long long nMin, long long nMax, long long& nValue);
