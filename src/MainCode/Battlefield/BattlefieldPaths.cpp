// CBattlefield: walking routes of units and their lengths.
#include "MainCode/Battlefield/Battlefield.h"

#include "Math/MathUtil.h"
#include "System/Profiler.h"

// The four unnamed parameters have no effect. When no route is found, the two end points are
// appended as a straight line, so false still leaves a usable path.
bool CBattlefield::GetUnitPath(const CPt2i& from, const CPt2i& to, CPt2iList& path, int, int, bool, bool)
{
    PROFILER_StartTimer("CBattlefield::GetUnitPath()", 1);
    const bool bFound = m_BattlefieldInfo.m_PathController.GetPath(from, to, true, path, 4);
    PROFILER_StopTimer("CBattlefield::GetUnitPath()");
    if (bFound)
        return true;
    path.push_back(from);
    path.push_back(to);
    return false;
}

bool CBattlefield::GetPathBetweenFreePoints(const CPt2i& from, const CPt2i& to, int nMode, CPt2iList& path)
{
    path.clear();
    const CPt2i freeTo = FindFreePoint(to, nullptr, 10000, true);
    const CPt2i freeFrom = FindFreePoint(from, nullptr, 10000, true);
    GetUnitPath(freeFrom, freeTo, path, nMode, 5000, false, false);
    // The straight line added by GetUnitPath counts as well, so true does not prove that a route
    // was found.
    return !path.empty();
}

int CBattlefield::GetUnitPathLength(const CPt2i& from, const CPt2i& to)
{
    CPt2iList path;
    GetUnitPath(from, to, path, 0, 5000, false, false);
    if (path.empty())
        return 0;
    const CPt2i first = path.PopFront();
    // The sum is kept in 64 bits and capped on return, so a huge total cannot turn negative.
    long long nLength = 0;
    while (!path.empty())
        nLength += MATH_GetPointDistance(first, path.PopFront());
    return nLength > 2147483647LL ? 2147483647 : static_cast<int>(nLength);
}
