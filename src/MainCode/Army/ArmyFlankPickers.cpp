// CArmy: the flank target pickers: one enemy division in the high flank, the low flank or the centre, searched in
// ever larger rectangles of the sector grid.
#include "MainCode/Army/Army.h"

namespace {

// Each picker's first band (its stretch is that band and the next) and its whole-band zone, searched second;
// zone 1 (the near half of the grid) and zone 8 (the whole grid) follow.
constexpr int HIGH_FLANK_BAND = 4;
constexpr int HIGH_FLANK_ZONE = 5;
constexpr int LOW_FLANK_BAND = 0;
constexpr int LOW_FLANK_ZONE = 7;
constexpr int CENTRE_BAND = 2;
constexpr int CENTRE_ZONE = 6;
constexpr int NEAR_HALF_ZONE = 1;
constexpr int WHOLE_GRID_ZONE = 8;

} // namespace

CDivision* CArmy::FindEnemyDivisionInFlank(int nBand, int nBandZone, bool bOnlyClass2, bool bFarColumns) const
{
    const CRect stretch = bFarColumns ? GetSectorRect(nBand, nBand + 1, 5, 11) : GetSectorRect(nBand, nBand + 1, 0, 4);
    const CRect rects[] = {stretch, m_rcZone[nBandZone], m_rcZone[NEAR_HALF_ZONE], m_rcZone[WHOLE_GRID_ZONE]};
    for (const CRect& rect : rects)
        if (CDivision* pFound = FindEnemyDivisionInRect(rect, bOnlyClass2, true)) return pFound;
    return nullptr;
}

CDivision* CArmy::FindEnemyDivisionInHighFlank(bool bOnlyClass2, bool bFarColumns) const
{
    return FindEnemyDivisionInFlank(HIGH_FLANK_BAND, HIGH_FLANK_ZONE, bOnlyClass2, bFarColumns);
}

CDivision* CArmy::FindEnemyDivisionInLowFlank(bool bOnlyClass2, bool bFarColumns) const
{
    return FindEnemyDivisionInFlank(LOW_FLANK_BAND, LOW_FLANK_ZONE, bOnlyClass2, bFarColumns);
}

CDivision* CArmy::FindEnemyDivisionInCentre(bool bOnlyClass2, bool bFarColumns) const
{
    return FindEnemyDivisionInFlank(CENTRE_BAND, CENTRE_ZONE, bOnlyClass2, bFarColumns);
}
