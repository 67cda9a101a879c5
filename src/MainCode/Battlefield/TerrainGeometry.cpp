// CTerrain: defence point, reach, nearest edge and the attack and defence points of a structure.
#include "MainCode/Battlefield/Terrain.h"

#include <cstdlib>

#include "Math/MathUtil.h"
#include "Math/Vector2D.h"

// A wall piece overwrites its stored point on each call, so the point follows the piece when it
// moves; this store is why the method is not const.
CPt2i CTerrain::GetDefencePoint()
{
    if (IsWallPiece())
    {
        m_ptDefence = m_ptPosition;
        return m_ptDefence;
    }
    if (m_ptDefence != PT2I_NONE)
        return m_ptDefence;
    if (!m_DefencePoints.empty())
        return m_DefencePoints.GetCentroid();
    CPt2i ahead;
    ahead.SetFromOrientation(m_Facing, 60.0, true);
    return m_ptPosition + ahead;
}

bool CTerrain::IsInReach(const CPt2i& point, int nRange)
{
    const CPt2i defence = GetDefencePoint();
    // The range is inclusive: a point exactly nRange away still passes on to the direction test.
    if (MATH_GetPointDistance(point, defence) > nRange)
        return false;
    COrientation direction;
    direction.SetFromVector(point - defence);
    return direction.GetSector16Distance(m_Facing) <= 2;
}

int CTerrain::GetNearestEdge(const CPt2i& point, CVector2D& direction) const
{
    CRect b = m_ExtensionRects.GetBoundingRect();
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
    // For bounds (0, 0, 100, 50) and the point (90, 45) the distances are 45, 5, 10 and 90, so the
    // bottom wins, direction.y becomes 5 and 5 is returned. The other component of direction is
    // left as the caller had it.
    const int anDistances[4] = {std::abs(b.top - point.y), std::abs(b.bottom - point.y), std::abs(b.right - point.x),
                                std::abs(b.left - point.x)};
    int nSide = 0;
    for (int i = 1; i < 4; ++i)
        if (anDistances[i] < anDistances[nSide])
            nSide = i;
    // A point lying on the side itself would give a zero component, so a unit step outward
    // replaces it.
    const auto OrUnit = [](int n, int nWhenZero) { return n != 0 ? n : nWhenZero; };
    switch (nSide)
    {
    case 0: direction.y = OrUnit(b.top - point.y, -1); break;
    case 1: direction.y = OrUnit(b.bottom - point.y, 1); break;
    case 2: direction.x = OrUnit(b.right - point.x, 1); break;
    default: direction.x = OrUnit(b.left - point.x, -1); break;
    }
    return anDistances[nSide];
}

void CTerrain::AddAttackPointsInRect(const CPt2iList& points, const CRect& rect)
{
    for (const CPt2i& pt : points)
        if (rect.Contains(pt))
            m_AttackPoints.push_back(pt);
}

void CTerrain::AddDefencePointsInRect(const CPt2iList& points, const CRect& rect)
{
    for (const CPt2i& pt : points)
        if (rect.Contains(pt) && !m_DefencePoints.Contains(pt))
            m_DefencePoints.push_back(pt);
}

bool CTerrain::FindFreeAttackPoint(const CPt2i& from, CPt2i& out, long long nMaxSquared, unsigned nMask) const
{
    if (!HasFlag(nMask))
        return false;
    bool bFound = false;
    CPt2i best;
    long long nBest = 0;
    // Candidates come from m_aPointLists[0]; a point that is also in m_aPointLists[3] counts as
    // taken.
    for (const CPt2i& pt : m_aPointLists[0])
    {
        if (m_aPointLists[3].Contains(pt))
            continue;
        // Widening before the subtraction keeps the squares in range: a difference of 50000
        // squares to 2500000000, too much for a 32-bit int.
        const long long dx = pt.x - static_cast<long long>(from.x);
        const long long dy = pt.y - static_cast<long long>(from.y);
        const long long nSquared = dx * dx + dy * dy;
        if (!bFound || nSquared < nBest)
        {
            bFound = true;
            nBest = nSquared;
            best = pt;
        }
    }
    // Every point taken: nothing to go to, and the out point stays as it was.
    if (!bFound)
        return false;
    // The nearest free point is handed out even when it is too far and the answer is false.
    out = best;
    return nBest <= nMaxSquared;
}
