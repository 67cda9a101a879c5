// CArmy: the target ring plan of root formation 10: the main group rings one enemy division, the others attack.
#include <iterator>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

using SRow = CArmy::SRootPlanRow;
// Indices into m_RootPlanGroups. Index 0 is the main group that rings the target, so the side
// groups start at 1.
constexpr int A = 1;
constexpr int B = 2;
constexpr int C = 3;

// Each situation listed here must also be accepted by GetRingPlaces; otherwise the plan clears its
// groups and gives no orders.
constexpr SRow RING_ROWS[] = {
    {4, {SRow::TARGET_CENTRE, 0, 0}, {{1, 4, 8, 2, 3, 0}, {0}, {5, 9, 0}, {6, 10, 0}}, {5, 6}, {B, C}},
    {64, {SRow::TARGET_LOW, 0, 0}, {{2, 5, 9, 1, 3, 0}, {4, 8, 0}, {0}, {6, 10, 0}}, {8, 6}, {A, C}},
    {128, {SRow::TARGET_HIGH, 0, 0}, {{3, 6, 10, 0}, {1, 4, 8, 0}, {2, 5, 9, 0}, {0}}, {8, 5}, {A, B}},
    {256,
     {SRow::TARGET_LOW, SRow::TARGET_HIGH, SRow::TARGET_CENTRE},
     {{1, 4, 8, 2, 3, 0}, {0}, {5, 9, 0}, {6, 10, 0}},
     {5, 6},
     {B, C}},
    {512,
     {SRow::TARGET_HIGH, SRow::TARGET_CENTRE, 0},
     {{1, 4, 8, 2, 3, 0}, {0}, {5, 9, 0}, {6, 10, 0}},
     {6, 5},
     {C, B}},
};

// The five placements: the slot whose point picks the division, the ring offset in situation 512 and in the others.
struct SPlacement {
    int nSlot;
    int u512, v512;
    int u, v;
};

// The order matters: each placement takes the closest division still in the main group, so earlier
// entries choose first. The first offset is zero, on the target itself, and the last place also
// serves a leftover division.
constexpr SPlacement PLACEMENTS[5] = {
    {1, 0, 0, 0, 0}, {3, 400, 350, 250, 350}, {2, -150, 350, -250, 350}, {4, -150, 200, -150, 200},
    {8, 150, 200, 150, 200},
};

// The k-th division of a side group (k from 1) attacks from the slot point plus the facing offset (a, b).
struct SSideAttack {
    int nGroup;
    int k;
    int nSlot;
    int a, b;
    int nSideCode;
    int nOrderType;
};

constexpr SSideAttack SIDE_ATTACKS[] = {
    {C, 1, 6, 0, 0, 3, 128},
    {C, 2, 10, 0, 0, 1, 512},
    {B, 1, 2, -150, -150, 3, 128},
    {B, 2, 5, -100, -100, 1, 128},
};

// The ring offset (u, v) for the facing quadrant.
CPt2i TurnRingOffset(int u, int v, int q)
{
    // Each quadrant is a further quarter turn: (250, 350) becomes (-350, 250), then (-250, -350),
    // then (350, -250).
    switch (q) {
    case 0: return CPt2i(u, v);
    case 1: return CPt2i(-v, u);
    case 2: return CPt2i(-u, -v);
    default: return CPt2i(v, -u);
    }
}

} // namespace

bool CArmy::GetRingPlaces(int nSituation, int nQuadrant, const CPt2i& P, CPt2i (&places)[5])
{
    // Refused here because TurnRingOffset would treat any other value as quadrant 3. On false,
    // places stays untouched.
    if (nQuadrant < 0 || nQuadrant > 3) return false;
    if (nSituation != 4 && nSituation != 64 && nSituation != 128 && nSituation != 256 && nSituation != 512)
        return false;
    for (int i = 0; i < 5; ++i) {
        const SPlacement& p = PLACEMENTS[i];
        places[i] = P + (nSituation == 512 ? TurnRingOffset(p.u512, p.v512, nQuadrant)
                                           : TurnRingOffset(p.u, p.v, nQuadrant));
    }
    return true;
}

void CArmy::RunTargetRingPlan()
{
    CDivision* pTarget = FormRootPlanGroups(RING_ROWS, static_cast<int>(std::size(RING_ROWS)));
    CPt2i places[5];
    // The null test must come first, since the next operand reads the target's position.
    if (pTarget == nullptr || !GetRingPlaces(m_nSituation, m_Facing.GetCompass4(), pTarget->GetPosition(), places)) {
        ClearRootPlanGroups();
        return;
    }
    const CPt2i P = pTarget->GetPosition();
    CDivList& main = m_RootPlanGroups[0];
    const COrientation north;
    for (int i = 0; i < 5; ++i) {
        // The search starts at the slot point, not at the ring place, and covers the full circle.
        CDivision* pV = main.FindClosestInArc(GetSlotPoint(PLACEMENTS[i].nSlot), true, true, 10000, -1, 360, north);
        if (pV == nullptr) continue;
        MatchSlotFormation(*pV, PLACEMENTS[i].nSlot);
        // At 1000 or more the division marches to its place on the ring; nearer, it attacks the
        // target directly.
        if (MATH_GetPointDistance(pV->GetPosition(), P) >= 1000) MarchDivisionTo(pV, places[i]);
        else OrderDivisionAgainst(pV, pTarget, GetFreshAttackType(*pV, P, 300));
        // Without this removal the next placement could pick the same division and replace its
        // order.
        main.Remove(pV);
    }
    // One division left over after the five placements shares the last ring place, but marches on
    // until it is closer than 450.
    if (CDivision* pV = main.PopFront(true)) {
        if (MATH_GetPointDistance(pV->GetPosition(), P) >= 450) MarchDivisionTo(pV, places[4]);
        else OrderDivisionAgainst(pV, pTarget, GetFreshAttackType(*pV, P, 200));
    }
    for (const SSideAttack& s : SIDE_ATTACKS)
        AttackWithDivisionRelativeToEnemy(m_RootPlanGroups[s.nGroup].GetAt(s.k), s.nSideCode,
                                          GetSlotPoint(s.nSlot) + GetFacingRelativeOffset(s.a, s.b), 800, 1200, 1600,
                                          0, s.nOrderType, false);
    // Both exits clear the groups, so no division stays listed after the run.
    ClearRootPlanGroups();
}
