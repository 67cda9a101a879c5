// The missile elevation tables: built once per battle for the missile speeds in use, rows for those speeds only.
#include "MainCode/Units/MissileTables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Math/Degrees.h"
#include "Math/MathUtil.h"

namespace {

// Precomputes which elevation lands a missile just beyond a given distance on a given slope, so
// that a shot in battle is a table lookup. Speeds are registered first, then the tables are built,
// then elevations are looked up. Row i of the table belongs to entry i of the sorted speed list,
// and both the build and the lookup depend on that pairing. Registering a new speed breaks it, so
// lookups answer NO_SHOT until the next build.
constexpr int NO_SHOT = 166;
// 166 does not fit a signed byte: the table holds this in its place.
constexpr int8_t NO_SHOT_ENTRY = INT8_MIN;
// Turns table indices into degrees for slopes and elevations alike: index 0 is -45 and index 89 is
// 44.
constexpr int MIN_ANGLE = -45;
// Ranges beyond this give an excess above the limit for every distance of the table.
constexpr double RANGE_CAP = 5000.0;
constexpr int MAX_FLIGHT_STEPS = 100000;

// The speeds in use, ascending, and one row of MISSILE_SLOPES x MISSILE_DISTANCES entries per speed.
std::vector<int> s_Speeds;
std::vector<int8_t> s_Table;
bool s_bBuilt = false;

int SpeedRow(int nSpeed)
{
    // The binary search needs s_Speeds ascending; the position found is also the row number.
    const auto it = std::lower_bound(s_Speeds.begin(), s_Speeds.end(), nSpeed);
    return it != s_Speeds.end() && *it == nSpeed ? static_cast<int>(it - s_Speeds.begin()) : -1;
}

void BuildRow(int nSpeed, int8_t* pRow)
{
    int anRange[MISSILE_SLOPES];
    // Range does not depend on the distance wanted, so the 90 ranges of a slope are simulated once
    // and reused for all 990 distances.
    for (int s = 0; s < MISSILE_SLOPES; ++s) {
        for (int e = 0; e < MISSILE_SLOPES; ++e)
            anRange[e] = UNIT_ComputeProjectileRange(e + MIN_ANGLE, nSpeed, s + MIN_ANGLE);
        int8_t* pEntries = pRow + s * MISSILE_DISTANCES;
        for (int d = 0; d < MISSILE_DISTANCES; ++d) {
            const int nDistance = d + MISSILE_MIN_DISTANCE;
            int nBest = -1;
            int nBestExcess = 0;
            for (int e = 0; e < MISSILE_SLOPES; ++e) {
                // A shot must reach at least 3 past the target, and the smallest excess wins; on a
                // tie the lower elevation stays. For distance 100, ranges of 102, 110 and 130 give
                // -1, 7 and 27, so the second is taken.
                const int nExcess = anRange[e] - nDistance - 3;
                if (nExcess >= 0 && (nBest < 0 || nExcess < nBestExcess)) {
                    nBest = e;
                    nBestExcess = nExcess;
                }
            }
            // The largest accepted excess is 150, a range of distance plus 153; anything longer
            // counts as no shot.
            pEntries[d] = nBest >= 0 && nBestExcess < 151 ? static_cast<int8_t>(nBest + MIN_ANGLE) : NO_SHOT_ENTRY;
        }
    }
}

} // namespace

void UNIT_AddMissileSpeed(int nSpeed)
{
    const auto it = std::lower_bound(s_Speeds.begin(), s_Speeds.end(), nSpeed);
    if (it == s_Speeds.end() || *it != nSpeed) {
        s_Speeds.insert(it, nSpeed);
        s_bBuilt = false;
    }
}

int UNIT_GetMissileSpeedCount()
{
    return static_cast<int>(s_Speeds.size());
}

int UNIT_ComputeProjectileRange(int nElevation, int nSpeed, int nSlope)
{
    const double dElevation = nElevation * MATH_DEG_TO_RAD;
    const double dSlope = nSlope * MATH_DEG_TO_RAD;
    const double dStepX = 5.0 * nSpeed * MATH_Cos(dElevation) * 0.1;
    const double dSlopeRise = MATH_Sin(dSlope) / MATH_Cos(dSlope);
    double dVy = nSpeed * MATH_Sin(dElevation) * 0.1;
    double dX = 0.0;
    double dY = 0.0;
    // The flight ends at the first step below the ground line, without interpolation. Speed 100 at
    // elevation 0 on flat ground moves 50 a step: the first step is level with the ground, the
    // second is below it, and the range is 100.
    for (int i = 0; i < MAX_FLIGHT_STEPS && dX < RANGE_CAP; ++i) {
        dX += dStepX;
        dY += dVy;
        dVy -= 5.886 * 0.1;
        if (dY < dX * dSlopeRise) break;
    }
    return static_cast<int>(std::min(dX, RANGE_CAP));
}

void UNIT_BuildMissileTables()
{
    const size_t nRow = static_cast<size_t>(MISSILE_SLOPES) * MISSILE_DISTANCES;
    // Each speed takes 90 * 990 = 89100 bytes.
    s_Table.assign(nRow * s_Speeds.size(), NO_SHOT_ENTRY);
    for (size_t i = 0; i < s_Speeds.size(); ++i) BuildRow(s_Speeds[i], s_Table.data() + i * nRow);
    s_bBuilt = true;
}

void UNIT_FreeMissileTables()
{
    s_Speeds.clear();
    s_Table.clear();
    s_Table.shrink_to_fit();
    s_bBuilt = false;
}

int UNIT_GetMissileElevation(int nSpeed, int nSlope, int nDistance)
{
    const int nS = nSlope - MIN_ANGLE;
    const int nD = nDistance - MISSILE_MIN_DISTANCE;
    if (!s_bBuilt || nS < 0 || nS >= MISSILE_SLOPES || nD < 0 || nD >= MISSILE_DISTANCES) return NO_SHOT;
    const int nRow = SpeedRow(nSpeed);
    if (nRow < 0) return NO_SHOT;
    // Entries run by speed, then slope, then distance. Row 1, slope 0 and distance 100 give (1 *
    // 90 + 45) * 990 + 90 = 133740.
    const int8_t nEntry = s_Table[(static_cast<size_t>(nRow) * MISSILE_SLOPES + nS) * MISSILE_DISTANCES + nD];
    return nEntry == NO_SHOT_ENTRY ? NO_SHOT : nEntry;
}
