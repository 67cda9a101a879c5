// CArmy: where the reserve divisions 12 to 24 come onto the field, by the army's facing.
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"

namespace {

// A coordinate as fifths, quarters or halves of an extent, plus a shift; OUTSIDE_LOW is -600, OUTSIDE_HIGH the
// extent plus 600.
struct SEdgeValue {
    int nNumerator;
    int nDenominator;
    int nShift;
};
constexpr SEdgeValue OUTSIDE_LOW = {0, 1, -600};
constexpr SEdgeValue OUTSIDE_HIGH = {1, 1, 600};

struct SEntry {
    SEdgeValue x;
    SEdgeValue y;
    // Degrees for the arriving division, which need not point into the field: number 18 of an army
    // facing east enters at y -600 but faces 90, the same way as the army.
    int nFacing;
};

constexpr SEdgeValue F(int n, int d, int s = 0) { return {n, d, s}; }

// Per reserve number 12 to 24, for an army facing east, west, south and north.
constexpr SEntry ENTRIES[13][4] = {
    {{F(4, 5, 250), OUTSIDE_LOW, 180}, {F(1, 5, -250), OUTSIDE_HIGH, 0}, {OUTSIDE_HIGH, F(4, 5, 250), 270},
     {OUTSIDE_LOW, F(1, 5, -250), 90}},
    {{F(4, 5), OUTSIDE_LOW, 180}, {F(1, 5), OUTSIDE_HIGH, 0}, {OUTSIDE_HIGH, F(4, 5), 270},
     {OUTSIDE_LOW, F(1, 5), 90}},
    {{F(4, 5, -250), OUTSIDE_LOW, 180}, {F(1, 5, 250), OUTSIDE_HIGH, 0}, {OUTSIDE_HIGH, F(4, 5, -250), 270},
     {OUTSIDE_LOW, F(1, 5, 250), 90}},
    {{F(4, 5, 250), OUTSIDE_HIGH, 0}, {F(1, 5, -250), OUTSIDE_LOW, 180}, {OUTSIDE_LOW, F(4, 5, 250), 90},
     {OUTSIDE_HIGH, F(1, 5, -250), 270}},
    {{F(4, 5), OUTSIDE_HIGH, 0}, {F(1, 5), OUTSIDE_LOW, 180}, {OUTSIDE_LOW, F(4, 5), 90},
     {OUTSIDE_HIGH, F(1, 5), 270}},
    {{F(4, 5, -250), OUTSIDE_HIGH, 0}, {F(1, 5, 250), OUTSIDE_LOW, 180}, {OUTSIDE_LOW, F(4, 5, -250), 90},
     {OUTSIDE_HIGH, F(1, 5, 250), 270}},
    {{F(1, 2), OUTSIDE_LOW, 90}, {F(1, 2), OUTSIDE_HIGH, 270}, {OUTSIDE_HIGH, F(1, 2), 180},
     {OUTSIDE_LOW, F(1, 2), 0}},
    {{F(1, 2), OUTSIDE_HIGH, 90}, {F(1, 2), OUTSIDE_LOW, 270}, {OUTSIDE_LOW, F(1, 2), 180},
     {OUTSIDE_HIGH, F(1, 2), 0}},
    {{F(1, 5), OUTSIDE_LOW, 180}, {F(4, 5), OUTSIDE_HIGH, 0}, {OUTSIDE_HIGH, F(1, 5), 270},
     {OUTSIDE_LOW, F(4, 5), 90}},
    {{OUTSIDE_LOW, F(1, 4), 90}, {OUTSIDE_HIGH, F(3, 4), 270}, {F(3, 4), OUTSIDE_LOW, 180},
     {F(1, 4), OUTSIDE_HIGH, 0}},
    {{OUTSIDE_LOW, F(1, 2), 90}, {OUTSIDE_HIGH, F(1, 2), 270}, {F(1, 2), OUTSIDE_LOW, 180},
     {F(1, 2), OUTSIDE_HIGH, 0}},
    {{OUTSIDE_LOW, F(3, 4), 90}, {OUTSIDE_HIGH, F(1, 4), 270}, {F(1, 4), OUTSIDE_LOW, 180},
     {F(3, 4), OUTSIDE_HIGH, 0}},
    {{F(1, 5), OUTSIDE_HIGH, 0}, {F(4, 5), OUTSIDE_LOW, 180}, {OUTSIDE_LOW, F(1, 5), 90},
     {OUTSIDE_HIGH, F(4, 5), 270}},
};

// Multiplying before dividing keeps the fraction alive in whole numbers, as 4 / 5 alone would be
// 0. With an extent of 10000, F(4, 5, 250) gives 8250 and OUTSIDE_HIGH gives 10600.
int Resolve(const SEdgeValue& v, int nExtent) { return nExtent * v.nNumerator / v.nDenominator + v.nShift; }

} // namespace

// Finds the row by reserve number and the column by the army's facing, then scales the entry to
// the field. On false the point is PT2I_NONE and the facing is left untouched, so the caller must
// check the result before using either.
bool CArmy::GetReserveEntryPoint(int nNumber, CPt2i& point, COrientation& facing) const
{
    point = PT2I_NONE;
    const float fAngle = m_Facing.GetAngle();
    // The range test guards the table index below, and the finite test guards the cast to int,
    // which is undefined for an infinite or NaN angle.
    if (nNumber < 12 || nNumber > 24 || m_pBattlefield == nullptr || !std::isfinite(fAngle)) return false;
    // Octants start at multiples of 45 degrees, so 90 gives 2. The mask wraps whole turns and
    // negative angles: 360 gives 8 and becomes 0, and -10 gives -1 and becomes 7.
    const int nOctant = static_cast<int>(std::floor(static_cast<double>(fAngle) * 8.0 / 360.0)) & 7;
    // Columns of the table: east (2), west (6), south (4), north (0).
    const int nColumn = nOctant == 2 ? 0 : nOctant == 6 ? 1 : nOctant == 4 ? 2 : nOctant == 0 ? 3 : -1;
    // The odd octants have no column, so an army facing 45 gets no entry point.
    if (nColumn < 0) return false;
    const SEntry& entry = ENTRIES[nNumber - 12][nColumn];
    const CRect bounds = m_pBattlefield->GetBounds();
    // Number 13 of an army facing 90 on a field 20000 wide gets x 16000 and y -600, with a facing
    // of 180.
    point = CPt2i(Resolve(entry.x, bounds.GetWidth()), Resolve(entry.y, bounds.GetHeight()));
    facing.SetAngle(static_cast<float>(entry.nFacing));
    return true;
}
