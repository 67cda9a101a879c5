// CBattalion: where the battalion stands (occupied and concentration rectangles, mean positions) and the two
// rectangle builders of its sensing zones.
#include <algorithm>
#include <climits>
#include <cmath>

#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "System/Log.h"

namespace {

// Grows a dimension below nBelow by (200 - size) / 2 on both sides.
void GrowNarrow(CRect& rect, int nBelow)
{
    // A width of 100 gains 50 on each side and becomes 200. The target is 200 whatever nBelow is,
    // so with nBelow at 150 a width of 140 grows to 200 while 160 stays. Halving drops a
    // remainder: 149 becomes 199.
    const int nWidth = rect.GetWidth();
    if (nWidth < nBelow) {
        rect.left -= (200 - nWidth) / 2;
        rect.right += (200 - nWidth) / 2;
    }
    const int nHeight = rect.GetHeight();
    if (nHeight < nBelow) {
        rect.top -= (200 - nHeight) / 2;
        rect.bottom += (200 - nHeight) / 2;
    }
}

// The zone builders take four zeros to mean that no base was given, so such a rectangle cannot be
// passed as a real one.
bool IsAllZero(const CRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// The step of one rectangle size towards the 8-point compass index (y grows southwards).
CPt2i CompassStep(int nIndex, int nWidth, int nHeight)
{
    // The factor 0.7 is close to one over the root of two, so a diagonal step is about as long as
    // a straight one: a 200 by 200 rectangle moves 140 on each axis, roughly 198 in all.
    const int nDiagX = static_cast<int>(0.7 * nWidth);
    const int nDiagY = static_cast<int>(0.7 * nHeight);
    switch (nIndex) {
    case 0: return CPt2i(0, -nHeight);
    case 1: return CPt2i(nDiagX, -nDiagY);
    case 2: return CPt2i(nWidth, 0);
    case 3: return CPt2i(nDiagX, nDiagY);
    case 4: return CPt2i(0, nHeight);
    case 5: return CPt2i(-nDiagX, nDiagY);
    case 6: return CPt2i(-nWidth, 0);
    default: return CPt2i(-nDiagX, -nDiagY);
    }
}

} // namespace

CRect CBattalion::GetBattalionOccupiedRect() const
{
    CRect rect(INT_MAX, INT_MAX, 0, 0);
    for (const CUnit* pUnit : m_Units) {
        // Routed units and those being removed are left out, so they do not stretch the rectangle.
        if (!pUnit->m_bAlive || pUnit->m_bRouted || pUnit->m_bBeingRemoved)
            continue;
        const CPt2i at = pUnit->GetPosition();
        rect.left = std::min<int>(rect.left, at.x);
        rect.top = std::min<int>(rect.top, at.y);
        rect.right = std::max<int>(rect.right, at.x);
        rect.bottom = std::max<int>(rect.bottom, at.y);
    }
    if (IsAllZero(rect))
        LOG_Write(LOG_LEVEL_WARNING, "GetBattalionOccupiedRect retruns null. Army %d, Div %d, Batt %d\n", m_nArmyNo,
                  m_nDivisionNo, m_nBattalionNo);
    return rect;
}

CRect CBattalion::GetBattalionConcentrationRect() const
{
    if (m_bOutOfPlay)
        return CRect();
    // With fewer than four units in play the leader stands for the battalion instead of the mean.
    const CPt2i centre = m_nUnitsInPlay < 4 ? GetLeaderPosition() : GetMeanPosition(m_Units, false);
    const int nFit = m_Units.GetCount(true, true, -1);
    if (nFit < 1) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "Battalion has no units left, but still in the battlefield. Army %d Div %d Batt %d\n", m_nArmyNo,
                  m_nDivisionNo, m_nBattalionNo);
        return CRect();
    }
    // The square grows with the number of fit units: ten of them reach 150 each way from the
    // centre, or 200 for kind 2.
    const int nHalf = (m_nKind == 2 ? 20 : 15) * nFit;
    const CRect square(centre.x - nHalf, centre.y - nHalf, centre.x + nHalf, centre.y + nHalf);
    CRect cut;
    // The square keeps strays from widening the result, and the occupied rectangle trims ground
    // where no unit stands. If the two do not meet, the whole square is returned.
    if (!cut.Intersect(square, GetBattalionOccupiedRect())) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "CBattallion::GetBattalionConcentrationRect(): Battalion rect has no intersection. Army %d Div %d "
                  "Batt %d\n",
                  m_nArmyNo, m_nDivisionNo, m_nBattalionNo);
        return square;
    }
    return cut;
}

CPt2i CBattalion::GetMeanPosition(const CUnitList& units, bool bIncludeRouted)
{
    long long nSumX = 0, nSumY = 0;
    int nCount = 0;
    for (const CUnit* pUnit : units) {
        // Units being removed still count here, unlike in GetBattalionOccupiedRect.
        if (!pUnit->m_bAlive || (pUnit->m_bRouted && !bIncludeRouted))
            continue;
        nSumX += pUnit->GetPosition().x;
        nSumY += pUnit->GetPosition().y;
        ++nCount;
    }
    // This also guards the division below; callers must be ready for PT2I_NONE.
    if (nCount == 0)
        return PT2I_NONE;
    return CPt2i(static_cast<int>(nSumX / nCount), static_cast<int>(nSumY / nCount));
}

CRect CBattalion::GetDirectionalZoneRect(const COrientation& offset, double dScale, bool bReplace, CRect base) const
{
    const COrientation direction = GetHeading() + offset;
    if (IsAllZero(base))
        base = GetBattalionConcentrationRect();
    // Growing comes before the step is worked out, because the step's length is the size of the
    // rectangle.
    GrowNarrow(base, 200);
    const CPt2i step = CompassStep(direction.GetCompass8(), base.GetWidth(), base.GetHeight());
    // For a base from x = 1000 to 1200, direction index 2 and a scale of 2, the step is 200 and
    // the far shift 440, so the far rectangle runs from 1440 to 1640.
    const CPt2i far(static_cast<int>(step.x * dScale * 1.1), static_cast<int>(step.y * dScale * 1.1));
    const CRect farRect = base.Translated(far);
    if (bReplace)
        return farRect;
    const CRect nearRect = base.Translated(step);
    // The result spans both rectangles and the gap between them, from 1200 to 1640 in that
    // example; the base's own ground is not added.
    return CRect(std::min(nearRect.left, farRect.left), std::min(nearRect.top, farRect.top),
                 std::max(nearRect.right, farRect.right), std::max(nearRect.bottom, farRect.bottom));
}

CRect CBattalion::GetAroundZoneRect(CRect base) const
{
    if (IsAllZero(base))
        base = GetBattalionConcentrationRect();
    // The lower threshold leaves sizes from 150 to 199 as they are, where GetDirectionalZoneRect
    // would widen them. The base is a copy, so the caller's rectangle does not change.
    GrowNarrow(base, 150);
    return base;
}
