// CAMPAIGN_ helpers for the arithmetic of the campaign model on values that came from files.
#pragma once

#include <climits>
#include <cmath>

// Truncation toward zero held inside the int range (NaN gives 0): stored values may be anything, and
// a plain conversion of an out-of-range double is undefined.
inline int CAMPAIGN_Trunc(double dValue)
{
    if (std::isnan(dValue)) return 0;
    if (dValue >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (dValue <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(dValue);
}

// a + b with the result held inside the int range.
inline int CAMPAIGN_AddClamped(int a, int b)
{
    const long long n = static_cast<long long>(a) + b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

// a * b with the result held inside the int range.
inline int CAMPAIGN_MulClamped(int a, int b)
{
    const long long n = static_cast<long long>(a) * b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

inline int CAMPAIGN_Clamp(int n, int nMin, int nMax)
{
    return n < nMin ? nMin : n > nMax ? nMax : n;
}
