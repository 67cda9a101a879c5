// CArmy: the sector grid laid over the field by the facing, the sector counts, front sectors, lines and zone.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"
#include "System/Log.h"

namespace {

constexpr int BANDS = CArmy::SECTOR_BANDS;
constexpr int COLUMNS = CArmy::SECTOR_COLUMNS;
// Below this field height the six bands are equal; from it on the centre bands are 750 each.
constexpr int WIDE_LAYOUT_HEIGHT = 3000;
constexpr int ARMY_SECTORS_CENTRE_BAND = 750;
// A sector's attack must exceed this to mark a front; exactly 200 does not.
constexpr int FRONT_STRENGTH = 200;

// Sectors of one band lie together: with twelve columns, band 2 and column 3 give 27.
int Index(int nBand, int nColumn) { return nBand * COLUMNS + nColumn; }

// The octant of the facing, 0 to 7.
int FacingOctant(const COrientation& facing)
{
    // An angle that is no number gets an odd octant, which InitSectors refuses.
    if (!std::isfinite(facing.GetAngle())) return 1;
    // Octants are 45 degrees wide: 100 degrees gives 2. A negative angle has a negative remainder,
    // which the next line wraps: -10 gives -1 and then 7.
    const int k = static_cast<int>(std::floor(static_cast<double>(facing.GetAngle()) * 8.0 / 360.0)) % 8;
    return k < 0 ? k + 8 : k;
}

// Turns the -1 of a non-finite angle into quadrant 1, so that callers can use the result without a
// test.
int FacingQuadrant(const COrientation& facing)
{
    const int k = CArmy::FacingQuadrantOf(facing);
    return k < 0 ? 1 : k;
}

// True within 11.25 degrees either way. The second comparison catches the wrap at 360: 355 against
// 0 differs by 355 and is near.
bool IsNear(const COrientation& facing, double dAngle)
{
    const double d = std::fabs(static_cast<double>(facing.GetAngle()) - dAngle);
    return d <= 11.25 || d >= 348.75;
}

// Inclusive stretches of consecutive sizes laid from one edge of [0, nExtent]: forward from 0, or backward
// from nExtent; the last runs on to the far edge. The first coordinate of each in laying order goes to pStart.
void LayOut(const int* pSizes, int nCount, int nExtent, bool bBackward, int nOffset, int* pLow, int* pHigh,
            int* pStart)
{
    // Sizes 10, 10, 10 on an extent of 32 give 0-9, 10-19, 20-32 forward, and 23-32, 13-22, 0-12
    // backward. The ends are inclusive, hence the 1 added or taken off.
    int nPos = bBackward ? nExtent : 0;
    for (int i = 0; i < nCount; ++i) {
        // The last stretch absorbs what integer division left over, so no coordinate up to nExtent
        // is without a stretch.
        const bool bLast = i == nCount - 1;
        if (bBackward) {
            pHigh[i] = nPos;
            pLow[i] = bLast ? 0 : nPos - pSizes[i] + 1;
            pStart[i] = pHigh[i] + nOffset;
            nPos -= pSizes[i];
        } else {
            pLow[i] = nPos;
            pHigh[i] = bLast ? nExtent : nPos + pSizes[i] - 1;
            pStart[i] = pLow[i] + nOffset;
            nPos += pSizes[i];
        }
        // Added only now, because pStart above takes the offset itself from the raw ends.
        pLow[i] += nOffset;
        pHigh[i] += nOffset;
    }
}

// The stretch holding the value, or -1, among stretches laid by LayOut: they neither overlap nor leave their
// order, so the only one that can hold the value is the last passed in laying order, found without a branch per
// stretch by counting the low ends at or below the value (ascending forward, descending backward).
template <int N>
int FindLaidStretch(int nValue, const int (&low)[N], const int (&high)[N])
{
    // For the value 15, forward low ends 0, 10, 20 count two passed and give index 1; backward low
    // ends 23, 13, 0 also count two and give 3 - 2 = 1.
    int nPassed = 0;
    for (int i = 0; i < N; ++i)
        nPassed += low[i] <= nValue ? 1 : 0;
    // The direction of laying is read from the low ends themselves, so it need not be handed in.
    const int i = low[0] <= low[N - 1] ? nPassed - 1 : N - nPassed;
    // A value below all stretches yields an index outside 0 to N - 1, and one beyond the far edge
    // fails the high end; both give -1.
    return i >= 0 && i < N && low[i] <= nValue && nValue <= high[i] ? i : -1;
}

CRect Bounding(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

bool IsFriendOf(const CUnit& unit, int nSlot)
{
    // The unit's army decides by its relation to the slot, so allied units count as own. Only a
    // unit without an army is judged by its slot number.
    if (unit.m_pArmy != nullptr) return unit.m_pArmy->GetRelation(nSlot) == CArmy::RELATION_FRIEND;
    return unit.m_nArmySlot == nSlot;
}

// How many units ahead of the counted one its fields are fetched: the units lie apart in memory, and a count
// that waits for each in turn spends most of its time waiting. What the count reads of a unit lies in the one
// cache line that begins with its position.
constexpr size_t PREFETCH_AHEAD = 48;

// The sums are kept in 64 bits while the fields are int; a sum too large is held at the limit and
// does not wrap to a negative strength.
int ClampToInt(long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX)); }

} // namespace

// 100 degrees gives 1, and -10 gives -1, wrapped to 3. The -1 returned for a non-finite angle lets
// the caller choose its own substitute.
int CArmy::FacingQuadrantOf(const COrientation& facing)
{
    if (!std::isfinite(facing.GetAngle())) return -1;
    const int k = static_cast<int>(std::floor(static_cast<double>(facing.GetAngle()) / 90.0)) % 4;
    return k < 0 ? k + 4 : k;
}

// Needs the battlefield and the facing. The flag and all rectangles are cleared first, so a
// refused grid leaves empty sectors and UpdateSectorStrengths counts no unit.
void CArmy::InitSectors()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmy::InitSectors()\n");
    m_bSectorGrid = false;
    std::fill(std::begin(m_rcSector), std::end(m_rcSector), CRect(0, 0, 0, 0));
    std::fill(std::begin(m_rcZone), std::end(m_rcZone), CRect(0, 0, 0, 0));
    std::fill(std::begin(m_anBandStart), std::end(m_anBandStart), 0);
    std::fill(std::begin(m_anColumnStart), std::end(m_anColumnStart), 0);
    const int nOctant = FacingOctant(m_Facing);
    // Only even octants have a layout; the odd ones would leave the axis of the bands undecided.
    if (m_pBattlefield == nullptr || nOctant % 2 != 0) {
        LOG_Write(LOG_LEVEL_WARNING, "CArmy::InitSectors() - no sector grid for facing %.2f of army %d\n",
                  static_cast<double>(m_Facing.GetAngle()), m_nSlot);
        return;
    }
    const CRect bounds = m_pBattlefield->GetBounds();
    const int W = std::abs(bounds.right - bounds.left);
    const int H = std::abs(bounds.top - bounds.bottom);
    // Bands lie side by side across the front and columns run along the depth, so facing north or
    // south puts the bands on x and the columns on y. L is the extent of the bands, D that of the
    // columns.
    const bool bAcrossX = nOctant == 0 || nOctant == 4;
    const int L = bAcrossX ? W : H;
    const int D = bAcrossX ? H : W;
    int anBandSize[BANDS];
    // What the two centre bands leave is shared by four flank bands: L of 4000 gives (4000 - 1500)
    // / 4 = 625.
    const int nFlank = (L - 2 * ARMY_SECTORS_CENTRE_BAND) / 2 / 2;
    // A field too narrow across the front for the wide layout's flanks gets six equal bands.
    if (H < WIDE_LAYOUT_HEIGHT || nFlank < 1) {
        // With L of 4000 each band is 666 wide, and LayOut stretches the last one from 3330 to
        // 4000.
        std::fill(std::begin(anBandSize), std::end(anBandSize), L / BANDS);
    } else {
        anBandSize[0] = anBandSize[1] = anBandSize[4] = anBandSize[5] = nFlank;
        anBandSize[2] = anBandSize[3] = ARMY_SECTORS_CENTRE_BAND;
    }
    int anColumnSize[COLUMNS];
    std::fill(std::begin(anColumnSize), std::end(anColumnSize), D / COLUMNS);
    // North: bands eastward from x 0, columns northward from y H; east: bands southward from y 0, columns
    // eastward from x 0; south and west the mirror images.
    const bool bBandsBackward = nOctant == 4 || nOctant == 6;
    // Column 0 thus lies at the army's own end for each facing, and higher columns lie farther
    // forward. The front searches rest on this order.
    const bool bColumnsBackward = nOctant == 0 || nOctant == 6;
    LayOut(anBandSize, BANDS, L, bBandsBackward, bAcrossX ? bounds.left : bounds.top, m_anBandLow, m_anBandHigh,
           m_anBandStart);
    LayOut(anColumnSize, COLUMNS, D, bColumnsBackward, bAcrossX ? bounds.top : bounds.left, m_anColumnLow,
           m_anColumnHigh, m_anColumnStart);
    m_bBandsAlongX = bAcrossX;
    for (int b = 0; b < BANDS; ++b)
        for (int c = 0; c < COLUMNS; ++c)
            m_rcSector[Index(b, c)] =
                bAcrossX ? CRect(m_anBandLow[b], m_anColumnLow[c], m_anBandHigh[b], m_anColumnHigh[c])
                         : CRect(m_anColumnLow[c], m_anBandLow[b], m_anColumnHigh[c], m_anBandHigh[b]);
    // Set only when all sectors are in place, since UpdateSectorStrengths takes it as leave to
    // look up units.
    m_bSectorGrid = true;
    // Each row holds the first and last band, then the first and last column, all inclusive.
    static constexpr int ZONES[9][4] = {{0, 5, 0, 1},  {0, 5, 0, 5}, {0, 5, 4, 7}, {0, 5, 8, 11}, {0, 5, 10, 11},
                                        {4, 5, 0, 11}, {2, 3, 0, 11}, {0, 1, 0, 11}, {0, 5, 0, 11}};
    for (int z = 0; z < 9; ++z)
        m_rcZone[z] = GetSectorRect(ZONES[z][0], ZONES[z][1], ZONES[z][2], ZONES[z][3]);
    m_rcZone[9] = m_rcZone[1];
}

// Splits the position into its place across the front and its depth, then searches each on its
// own. The depth is not searched when no band holds the position. The ends must have been laid by
// InitSectors.
int CArmy::FindSector(const CPt2i& position) const
{
    const int nAcross = m_bBandsAlongX ? position.x : position.y;
    const int nDepth = m_bBandsAlongX ? position.y : position.x;
    const int b = FindLaidStretch(nAcross, m_anBandLow, m_anBandHigh);
    const int c = b < 0 ? -1 : FindLaidStretch(nDepth, m_anColumnLow, m_anColumnHigh);
    return c < 0 ? -1 : Index(b, c);
}

// Recounts everything from zero on each call. Without a grid all strengths become 0 and every
// share 0.5.
void CArmy::UpdateSectorStrengths()
{
    m_nTotalOwnAttack = m_nTotalOwnDefence = m_nTotalEnemyAttack = m_nTotalEnemyDefence = 0;
    // Own attack, own defence, hostile attack, hostile defence per sector.
    long long aSums[SECTOR_COUNT][4] = {};
    if (m_bSectorGrid && m_pBattlefield != nullptr) {
        // Every unit in the cells once, whatever the number of cells under it.
        const std::vector<CUnit*>& units = m_pBattlefield->GetRegisteredUnits();
        const size_t nCount = units.size();
        for (size_t i = 0; i < nCount; ++i) {
            // The test keeps the index inside the vector near its end.
            if (i + PREFETCH_AHEAD < nCount) __builtin_prefetch(&units[i + PREFETCH_AHEAD]->m_ptPosition);
            const CUnit& unit = *units[i];
            if (!unit.m_bAlive) continue;
            const int s = FindSector(unit.GetPosition());
            // Units outside the grid count neither for a sector nor for the totals.
            if (s < 0) continue;
            // The index of the first of two neighbouring sums, attack then defence. Whoever is not
            // a friend falls on the hostile side.
            const int nSide = IsFriendOf(unit, m_nSlot) ? 0 : 2;
            aSums[s][nSide] += unit.GetAttackValue();
            aSums[s][nSide + 1] += unit.GetDefenceValue();
        }
    }
    // Summed from the 64-bit values and not from the clamped fields, so a clamped sector does not
    // falsify the total.
    long long aTotals[4] = {};
    for (int s = 0; s < SECTOR_COUNT; ++s) {
        const long long* p = aSums[s];
        m_nSectorOwnAttack[s] = ClampToInt(p[0]);
        m_nSectorOwnDefence[s] = ClampToInt(p[1]);
        m_nSectorEnemyAttack[s] = ClampToInt(p[2]);
        m_nSectorEnemyDefence[s] = ClampToInt(p[3]);
        const long long nOwn = p[0] + p[1];
        const long long nAll = nOwn + p[2] + p[3];
        // An empty sector counts as balanced, which also avoids dividing by zero. Own 300 against
        // hostile 100 gives 0.75.
        m_fSectorOwnShare[s] = nAll == 0 ? 0.5f : static_cast<float>(static_cast<double>(nOwn) / nAll);
        for (int k = 0; k < 4; ++k)
            aTotals[k] += p[k];
    }
    m_nTotalOwnAttack = ClampToInt(aTotals[0]);
    m_nTotalOwnDefence = ClampToInt(aTotals[1]);
    m_nTotalEnemyAttack = ClampToInt(aTotals[2]);
    m_nTotalEnemyDefence = ClampToInt(aTotals[3]);
}

// Ranges are inclusive and cut to the grid: bands 4 to 9 mean 4 to 5. A range with nothing left
// gives the zero rectangle.
CRect CArmy::GetSectorRect(int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo) const
{
    nBandFrom = std::max(nBandFrom, 0);
    nColumnFrom = std::max(nColumnFrom, 0);
    nBandTo = std::min(nBandTo, BANDS - 1);
    nColumnTo = std::min(nColumnTo, COLUMNS - 1);
    if (nBandFrom > nBandTo || nColumnFrom > nColumnTo) return CRect(0, 0, 0, 0);
    // Begins with a real sector, because an empty rectangle would pull the result towards (0, 0).
    CRect rect = m_rcSector[Index(nBandFrom, nColumnFrom)];
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = nColumnFrom; c <= nColumnTo; ++c)
            rect = Bounding(rect, m_rcSector[Index(b, c)]);
    return rect;
}

// Weighs the summed strengths and not the mean of the sector shares, so a strong sector counts for
// more than a weak one. An area without any strength gives 0.5.
float CArmy::GetSectorShare(int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo) const
{
    nBandFrom = std::max(nBandFrom, 0);
    nColumnFrom = std::max(nColumnFrom, 0);
    nBandTo = std::min(nBandTo, BANDS - 1);
    nColumnTo = std::min(nColumnTo, COLUMNS - 1);
    if (nBandFrom > nBandTo) return 0.5f;
    long long nOwn = 0;
    long long nHostile = 0;
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = nColumnFrom; c <= nColumnTo; ++c) {
            const int s = Index(b, c);
            // Widened before adding, since two fields at the int limit would overflow.
            nOwn += static_cast<long long>(m_nSectorOwnAttack[s]) + m_nSectorOwnDefence[s];
            nHostile += static_cast<long long>(m_nSectorEnemyAttack[s]) + m_nSectorEnemyDefence[s];
        }
    if (nOwn == 0) return nHostile == 0 ? 0.5f : 0.0f;
    if (nHostile == 0) return 1.0f;
    return static_cast<float>(static_cast<double>(nOwn) / static_cast<double>(nOwn + nHostile));
}

// Searches from the far column back, so the foremost own sector above the threshold is found
// first.
CPt2i CArmy::GetOwnFrontSector(int nBand) const
{
    nBand = std::clamp(nBand, 0, BANDS - 1);
    for (int c = COLUMNS - 1; c >= 0; --c)
        if (m_nSectorOwnAttack[Index(nBand, c)] > FRONT_STRENGTH) return m_rcSector[Index(nBand, c)].GetCenter();
    // With no such sector the front is taken to be column 1, so the caller always gets a point and
    // cannot tell this case apart.
    return m_rcSector[Index(nBand, 1)].GetCenter();
}

// Searches from the army's own end forward, so the enemy sector closest to it wins; without one,
// column 10 stands in.
CPt2i CArmy::GetEnemyFrontSector(int nBand) const
{
    nBand = std::clamp(nBand, 0, BANDS - 1);
    for (int c = 0; c < COLUMNS; ++c)
        if (m_nSectorEnemyAttack[Index(nBand, c)] > FRONT_STRENGTH) return m_rcSector[Index(nBand, c)].GetCenter();
    return m_rcSector[Index(nBand, 10)].GetCenter();
}

int CArmy::GetEnemyFrontLine(int nBandFrom, int nBandTo) const
{
    const CRect bounds = m_pBattlefield != nullptr ? m_pBattlefield->GetBounds() : CRect(0, 0, 0, 0);
    const int W = std::abs(bounds.right - bounds.left);
    const int H = std::abs(bounds.top - bounds.bottom);
    const bool bEast = IsNear(m_Facing, 90.0);
    const bool bWest = !bEast && IsNear(m_Facing, 270.0);
    const int nQuadrant = FacingQuadrant(m_Facing);
    if (!bEast && !bWest && nQuadrant % 2 != 0) return -1;
    // Starts at the edge the army faces, so that each front found can only bring the line closer.
    int nLine = bEast ? W : bWest ? 0 : nQuadrant == 2 ? H : 0;
    for (int b = nBandFrom; b <= nBandTo; ++b) {
        const CPt2i front = GetEnemyFrontSector(b);
        if (bEast) {
            // Facing east on a width of 4000, fronts at 2500 and 3100 give 2500. A front on the
            // far edge itself is left out.
            if (front.x != W) nLine = std::min(nLine, front.x);
        } else if (bWest) {
            if (front.x != 0) nLine = std::max(nLine, front.x);
        } else if (front.y > 0 && front.y < H) {
            nLine = nQuadrant == 2 ? std::min(nLine, front.y) : std::max(nLine, front.y);
        }
    }
    return nLine;
}

// The counterpart for the own side: the foremost coordinate among the bands, on x for the odd
// quadrants and on y for the even ones.
int CArmy::GetOwnFrontLine(int nBandFrom, int nBandTo) const
{
    const CRect bounds = m_pBattlefield != nullptr ? m_pBattlefield->GetBounds() : CRect(0, 0, 0, 0);
    const int W = std::abs(bounds.right - bounds.left);
    const int H = std::abs(bounds.top - bounds.bottom);
    const int nQuadrant = FacingQuadrant(m_Facing);
    const bool bAlongX = nQuadrant % 2 != 0;
    const int nExtent = bAlongX ? W : H;
    // East and south take the greatest coordinate, west and north the least.
    const bool bGreatest = nQuadrant == 1 || nQuadrant == 2;
    // Starts at the army's own edge. Facing north with a height of 4000, fronts at 3000 and 2600
    // give 2600.
    int nLine = bGreatest ? 0 : nExtent;
    for (int b = nBandFrom; b <= nBandTo; ++b) {
        const CPt2i front = GetOwnFrontSector(b);
        const int v = bAlongX ? front.x : front.y;
        if (v <= 0 || v >= nExtent) continue;
        nLine = bGreatest ? std::max(nLine, v) : std::min(nLine, v);
    }
    return nLine;
}

// The order of subtraction follows the facing, so that the gap is positive while the enemy stands
// ahead: facing east, own 1200 and enemy 2500 give 1300; facing north, own 2600 and enemy 900 give
// 1700.
int CArmy::GetFrontGap() const
{
    const int nQuadrant = FacingQuadrant(m_Facing);
    const int nEnemy = GetEnemyFrontLine(0, BANDS - 1);
    const int nOwn = GetOwnFrontLine(0, BANDS - 1);
    return nQuadrant == 1 || nQuadrant == 2 ? nEnemy - nOwn : nOwn - nEnemy;
}

// Works in two passes, because a band's front column depends on the own columns of its neighbours,
// which must all be known first. Needs the strengths of UpdateSectorStrengths.
void CArmy::UpdateFrontZone()
{
    int anNear[BANDS];
    int anStrong[BANDS];
    int anOwn[BANDS];
    for (int b = 0; b < BANDS; ++b) {
        anNear[b] = anStrong[b] = COLUMNS - 1;
        bool bNear = false;
        bool bStrong = false;
        for (int c = 0; c < COLUMNS && !(bNear && bStrong); ++c) {
            const int nHostile = m_nSectorEnemyAttack[Index(b, c)];
            if (nHostile > 300) {
                anNear[b] = c;
                bNear = true;
            }
            if (nHostile > 5000 && !bStrong) {
                anStrong[b] = c;
                bStrong = true;
            }
        }
        // The foremost column with own attack above 300, looked for no farther than the first
        // column with hostile attack above 5000; 0 when there is none.
        anOwn[b] = 0;
        for (int c = 0; c <= anStrong[b]; ++c)
            if (m_nSectorOwnAttack[Index(b, c)] > 300) anOwn[b] = c;
    }
    for (int b = 0; b < BANDS; ++b) {
        // An edge band has one neighbour, which is used for both sides.
        const int nBelow = b == 0 ? anOwn[1] : anOwn[b - 1];
        const int nAbove = b == BANDS - 1 ? anOwn[BANDS - 2] : anOwn[b + 1];
        // Neighbours at 4 and 7 give 5 by integer division, cut to 3 if the hostile column is 3.
        const int nLimit = std::min((nBelow + nAbove) / 2, anNear[b]);
        // Situations 64 and 128 keep a band at its own column even when the neighbours are farther
        // on: own 3 and limit 5 give 3 there and 5 otherwise.
        int nFront = m_nSituation == 64 || m_nSituation == 128 ? (anOwn[b] != 0 ? anOwn[b] : std::max(nLimit, 0))
                                                                : std::max(nLimit, anOwn[b]);
        // Lifts the front to column 2 unless the hostile column is lower still.
        if (nFront < 2) nFront = std::min(anNear[b], 2);
        m_nFrontColumn[b] = nFront;
    }
    CRect zone = m_rcSector[Index(0, m_nFrontColumn[0])];
    for (int b = 1; b < BANDS; ++b)
        zone = Bounding(zone, m_rcSector[Index(b, m_nFrontColumn[b])]);
    m_rcZone[9] = zone;
}

// Here a runs across the front and b along the facing: (10, 50) becomes (50, 10) facing east and
// (-50, -10) facing west.
CPt2i CArmy::GetFacingRelativeOffset(int a, int b) const
{
    if (IsNear(m_Facing, 90.0)) return CPt2i(b, a);
    if (IsNear(m_Facing, 270.0)) return CPt2i(-b, -a);
    return CPt2i(0, 0);
}
