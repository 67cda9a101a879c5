// CDivision's perimeters: the core, contact and projected zone rectangles, the threat tests and the threat level.
#include "MainCode/Units/Division.h"

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Result of GetCoreRect when no battalion is in play: a rectangle without size, off the field.
constexpr CRect NO_RECT(-1000, -1000, -1000, -1000);

// Four zeros stand for "no rectangle given"; the callers then use the core rectangle.
bool DivisionPerimetersIsAllZero(const CRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// Zone placements of one class row: offset, scale and projected-only for zones 3, 0, 2, 4, 5.
struct SProjection {
    int nOffset;
    double dScale;
    bool bProjectedOnly;
};

struct SZoneLayout {
    SProjection zone3, zone0, zone2, zone4, zone5;
};

// Offsets are degrees from the direction of the target: 0 ahead, 180 behind, 270 and 90 to the
// sides. Under order 2048 these classes watch close ahead and far to both sides, where the ranged
// row does the reverse.
constexpr SZoneLayout LAYOUT_COUNTER = {{0, 0.7, true}, {0, 0.5, false}, {180, 1.5, false}, {270, 2.0, false},
                                        {90, 2.0, false}};
constexpr SZoneLayout LAYOUT_RANGED = {{0, 2.0, true}, {0, 1.5, false}, {180, 1.0, false}, {270, 0.5, false},
                                       {90, 0.5, false}};
constexpr SZoneLayout LAYOUT_RIDERS = {{0, 3.0, true}, {0, 1.5, false}, {180, 1.0, false}, {270, 0.5, false},
                                       {90, 0.5, false}};
constexpr SZoneLayout LAYOUT_FOOT = {{0, 2.0, true}, {0, 1.0, false}, {180, 1.0, false}, {270, 0.5, false},
                                     {90, 0.5, false}};

// Enemy units E and own units O: E of at least 3 against fewer than 36 own (71 from 15 enemies on).
bool IsThreat(int e, int o)
{
    // 3 enemies threaten 35 own units but not 36, while 15 enemies threaten up to 70.
    return e >= 3 && (e < 15 ? o < 36 : o < 71);
}

} // namespace

COrientation CDivision::GetFacingToTarget() const
{
    const CPt2i target = m_CurrentOrder.m_ptTarget;
    // Within 50 of the target the direction would swing with every small move, so the division's
    // own facing is used.
    if (target == PT2I_NONE || MATH_SquaredDistance(m_ptPosition, target) < 2500) return m_Facing;
    return MATH_GetOrientation(m_ptPosition, target);
}

CRect CDivision::GetCoreRect() const
{
    CRect core = NO_RECT;
    bool bFirst = true;
    for (const CBattalion* pBattalion : m_Battalions) {
        if (pBattalion->m_bOutOfPlay) continue;
        const CRect rect = pBattalion->GetBattalionConcentrationRect();
        if (bFirst) core = rect;
        else core.UnionWith(rect);
        bFirst = false;
    }
    // The core is cut to 500 around its centre, so that scattered battalions do not blow up the
    // zones: a width of 800 loses 150 on each side.
    if (core.GetWidth() > 500) core.Deflate((core.GetWidth() - 500) / 2, 0);
    if (core.GetHeight() > 500) core.Deflate(0, (core.GetHeight() - 500) / 2);
    return core;
}

// Moves the core by its own size towards the target direction plus the offset. A core 600 wide,
// looking east at scale 2.0, gives a far rectangle from 1020 to 1620 off the centre. Joined with
// the one moved by a single width, the zone runs from 300 to 1620.
CRect CDivision::GetProjectedRect(int nOffset, double dScale, bool bProjectedOnly, const CRect& given) const
{
    COrientation direction = GetFacingToTarget();
    direction.SetAngle(direction.GetAngle() + static_cast<float>(nOffset));
    CRect rect = DivisionPerimetersIsAllZero(given) ? GetCoreRect() : given;
    // Small cores are widened first, since the size is also the distance moved; a tiny one would
    // hardly leave its place.
    const int m = m_Battalions.Count(true) > 1 ? 600 : 250;
    if (rect.GetWidth() < m) rect.Inflate((m - rect.GetWidth()) / 2, 0);
    if (rect.GetHeight() < m) rect.Inflate(0, (m - rect.GetHeight()) / 2);
    const int w = rect.GetWidth();
    const int h = rect.GetHeight();
    // A diagonal shift takes 0.7 of each side, which makes it about as long as a straight one.
    const int dw = static_cast<int>(0.7 * w);
    const int dh = static_cast<int>(0.7 * h);
    const CPt2i shifts[8] = {{0, -h}, {dw, -dh}, {w, 0}, {dw, dh}, {0, h}, {-dw, dh}, {-w, 0}, {-dw, -dh}};
    const CPt2i shift = shifts[direction.GetCompass8()];
    const CPt2i far(static_cast<int>(shift.x * dScale * 1.1), static_cast<int>(shift.y * dScale * 1.1));
    const CRect projected = rect.Translated(far);
    if (bProjectedOnly) return projected;
    return projected.GetUnion(rect.Translated(shift));
}

CRect CDivision::GetContactRect(const CRect& given) const
{
    CRect rect = DivisionPerimetersIsAllZero(given) ? GetCoreRect() : given;
    // Sides below 150 grow to 200, so 100 gets 50 at each end, while 150 to 199 stay as they are.
    if (rect.GetWidth() < 150) rect.Inflate((200 - rect.GetWidth()) / 2, 0);
    if (rect.GetHeight() < 150) rect.Inflate(0, (200 - rect.GetHeight()) / 2);
    return rect;
}

CRect CDivision::GetGroupRect(int nZone) const
{
    return GetZoneRect(nZone, 0).GetUnion(GetZoneRect(nZone, 1)).GetUnion(GetZoneRect(nZone, 2));
}

// Places the six zones for the division's class and cuts each into three parts. The cut follows
// m_Facing, whereas the projection follows the direction of the target, so the two can differ
// during a move.
void CDivision::SetPerimeters(const CRect& given)
{
    for (int nZone = 0; nZone < 4; ++nZone)
        for (int k = 0; k < 3; ++k) {
            GetZoneList(nZone, k, true).Clear(false);
            GetZoneList(nZone, k, false).Clear(false);
        }
    const CRect core = given.GetWidth() == 0 && given.GetHeight() == 0 ? GetCoreRect() : given;
    const SZoneLayout* pLayout = nullptr;
    switch (m_nClass) {
    case 2:
    case 5:
    case 6: pLayout = GetOrderType() == 2048 ? &LAYOUT_COUNTER : &LAYOUT_RANGED; break;
    case 3:
    case 4: pLayout = &LAYOUT_RIDERS; break;
    case -1:
    case 0:
    case 1: pLayout = &LAYOUT_FOOT; break;
    // An unknown class leaves the previous rectangles in place.
    default: LOG_Write(75, "CDivision::SetPerimeters - Err wrong batt type div\n"); return;
    }
    const auto Place = [&](int nZone, const CRect& rect) {
        CRect* pRects = &m_ZoneRects[3 * nZone];
        CBattlefield::SplitRectByFacing(rect, m_Facing, pRects[0], pRects[1], pRects[2]);
    };
    const auto Project = [&](int nZone, const SProjection& p) {
        Place(nZone, GetProjectedRect(p.nOffset, p.dScale, p.bProjectedOnly, core));
    };
    Project(3, pLayout->zone3);
    Project(0, pLayout->zone0);
    Place(1, GetContactRect(core));
    Project(2, pLayout->zone2);
    Project(4, pLayout->zone4);
    Project(5, pLayout->zone5);
}

int CDivision::CountZoneEnemies(int nZone) const
{
    int n = 0;
    for (int k = 0; k < 3; ++k) n += m_ZoneUnits[3 * nZone + k].GetSize();
    return n;
}

// Own units sit in the second half of the array, ZONE_RECTS places after the enemies of the same
// zone part.
int CDivision::CountZoneOwn(int nZone) const
{
    int n = 0;
    for (int k = 0; k < 3; ++k) n += m_ZoneUnits[ZONE_RECTS + 3 * nZone + k].GetSize();
    return n;
}

bool CDivision::IsZoneThreatened(int nZone) const
{
    return IsThreat(CountZoneEnemies(nZone), CountZoneOwn(nZone));
}

bool CDivision::IsThreatenedInContact() const
{
    const int e = CountZoneEnemies(1);
    // With either of the two plan flags set, a single enemy in contact is enough.
    return IsThreat(e, CountZoneOwn(1)) || (e > 0 && (m_nPlanFlags & 0x0101) != 0);
}

bool CDivision::HasMoreEnemiesThan(int n) const
{
    int e = 0;
    // Zone 3, the projected-only one ahead, is left out.
    for (int nZone : {0, 1, 2, 4, 5}) e += CountZoneEnemies(nZone);
    return n < e;
}

// On a tie the lower part wins. If no part holds an enemy, the centre of the whole far zone is
// returned, so callers always get a point.
CPt2i CDivision::GetFarFrontHotspot() const
{
    int nBest = -1;
    int nMost = 0;
    for (int k = 0; k < 3; ++k) {
        const int n = m_ZoneUnits[3 * 3 + k].GetSize();
        if (n > nMost) {
            nMost = n;
            nBest = k;
        }
    }
    return nBest >= 0 ? GetZoneRect(3, nBest).GetCenter() : GetGroupRect(3).GetCenter();
}

void CDivision::UpdateThreatLevel()
{
    const int b = CountContactEnemies();
    const int u = m_Battalions.SumUnits(true);
    if (u + b <= 0) {
        m_nThreatLevel = 3;
        return;
    }
    const double x = static_cast<double>(u) / (u + b);
    // The level follows the own share of all units counted: no enemies give 0, 30 against 10 gives
    // 1, 10 against 10 gives 2 and anything less gives 3. The exact comparison works because u / u
    // is 1.
    m_nThreatLevel = x == 1.0 ? 0 : x >= 0.75 ? 1 : x >= 0.5 ? 2 : 3;
}

bool CDivision::IsInsideFieldMargin() const
{
    if (m_bRouted || m_nSpecialState != -1 || m_pBattlefield == nullptr) return false;
    CRect bounds = m_pBattlefield->GetBounds();
    // Inflated, not deflated: a division up to 300 outside the field still counts as inside.
    bounds.Inflate(300, 300);
    return bounds.Contains(m_ptPosition);
}

bool CDivision::IsInsideArmyArea() const
{
    return m_pArmy != nullptr && m_pArmy->m_rcArea.Contains(GetZoneRect(1, 1).GetCenter());
}

// Routed divisions and those in a special state are passed over. The search begins with twice the
// field height as the best distance, so an enemy at that range or beyond is not found and the
// result can be null.
CDivision* CDivision::FindClosestEnemyDivision(bool bOnlyClass2, bool bOnlyNumbered) const
{
    if (m_pArmy == nullptr) return nullptr;
    CDivList enemies;
    m_pArmy->GetEnemyDivisions(enemies);
    const int nLimit = m_pBattlefield != nullptr ? 2 * m_pBattlefield->GetHeight() : 0x3FFFFFFF;
    CDivision* pBest = nullptr;
    int nBest = nLimit;
    for (CDivision* pDivision : enemies) {
        if (pDivision->m_bRouted || pDivision->m_nSpecialState != -1) continue;
        if ((bOnlyClass2 && pDivision->m_nClass != 2) || (bOnlyNumbered && pDivision->m_nNumber == 0)) continue;
        const int d = MATH_GetPointDistance(m_ptPosition, pDivision->GetPosition());
        if (d < nBest) {
            nBest = d;
            pBest = pDivision;
        }
    }
    return pBest;
}

CDivision* CDivision::FindNearestEnemyDivision(int nDistance, int nArc, int nClass) const
{
    if (m_pArmy == nullptr) return nullptr;
    CDivList enemies;
    m_pArmy->GetEnemyDivisions(enemies);
    return enemies.FindClosestInArc(m_ptPosition, true, true, nDistance, nClass, nArc, m_Facing);
}
