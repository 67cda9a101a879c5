// CArmy: the flank wheel plan of root formation 3: the main group closes on a target or wheels onto its depth.
#include <iterator>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

using SRow = CArmy::SRootPlanRow;
constexpr int A = 1;
constexpr int B = 2;
constexpr int C = 3;

constexpr SRow WHEEL_ROWS[] = {
    {4, {SRow::TARGET_CENTRE, 0, 0}, {{1, 4, 8, 0}, {0}, {2, 5, 9, 0}, {3, 6, 10, 0}}, {5, 6}, {B, C}},
    {64, {SRow::TARGET_LOW, 0, 0}, {{2, 5, 9, 0}, {1, 4, 8, 0}, {0}, {3, 6, 10, 0}}, {8, 6}, {A, C}},
    {128, {SRow::TARGET_HIGH, 0, 0}, {{3, 6, 10, 0}, {1, 4, 8, 0}, {2, 5, 9, 0}, {0}}, {8, 5}, {A, B}},
    {256, {SRow::TARGET_LOW, 0, 0}, {{2, 5, 9, 8, 0}, {1, 4, 0}, {0}, {3, 6, 10, 0}}, {4, 6}, {A, C}},
    {512, {SRow::TARGET_HIGH, 0, 0}, {{3, 6, 10, 8, 0}, {1, 4, 0}, {2, 5, 9, 0}, {0}}, {4, 5}, {A, B}},
};

// The dividing line Z and the lower and higher crossing lines L and H of a situation; bLowFlank for 64 and 256.
struct SCrossingLines {
    int nSituation;
    int Z, L, H;
    bool bLowFlank;
};

constexpr SCrossingLines CROSSING_LINES[] = {
    {64, 5000, 4000, 6000, true},
    {256, 6000, 5000, 7000, true},
    {128, 5000, 4000, 6000, false},
    {512, 4000, 3000, 5000, false},
};

// The test of a division at (x, y) by the facing quadrant: the coordinate across the line (x with bAcrossX, else
// y) beyond Z on the side of nSideSign, the other coordinate more than 250 short of the target's on the side of
// nDepthSign; the place Q lies on the line H (bHigh) or L at the target's depth.
struct SCrossingRule {
    int nQuadrant;
    bool bLowFlank;
    bool bAcrossX;
    int nSideSign;
    int nDepthSign;
    bool bHigh;
};

constexpr SCrossingRule CROSSING_RULES[] = {
    {0, true, true, 1, 1, true},    {0, false, true, -1, 1, false}, {1, true, false, 1, -1, false},
    {1, false, false, -1, -1, true}, {2, true, true, -1, -1, false}, {2, false, true, 1, -1, true},
    {3, true, false, -1, 1, true},  {3, false, false, 1, 1, false},
};

// The side groups ordered in a situation, the offset (a, a) of the first division of groups C and B, and whether
// group A closes with the class type (else the fresh-attack type without limit) once the main group is engaged.
struct SWheelOrders {
    int nSituation;
    int anSideGroups[2];
    int nFirstOffset;
    bool bClassType;
};

constexpr SWheelOrders WHEEL_ORDERS[] = {
    {4, {C, B}, -150, false},  {64, {C, A}, -100, true},   {128, {B, A}, -100, true},
    {256, {C, A}, -150, false}, {512, {B, A}, -150, false},
};

// The k-th division of a side group (k from 1): its slot, side code, long distances, direction and order type.
struct SSideAttack {
    int nGroup;
    int k;
    int nSlot;
    int nSideCode;
    bool bLong;
    int nDir8;
    int nOrderType;
};

constexpr SSideAttack SIDE_ATTACKS[] = {
    {C, 1, 3, 3, false, 1, 128}, {C, 2, 6, 2, false, 2, 128}, {C, 3, 10, 1, true, 0, 128},
    {B, 1, 2, 3, false, 7, 128}, {B, 2, 5, 2, false, 6, 128}, {B, 3, 9, 1, true, 0, 128},
    {A, 1, 1, 3, false, 0, 128}, {A, 2, 4, 2, false, 0, 128}, {A, 3, 8, 1, true, 0, 2},
};

constexpr int FORMATION_CHECK_SLOTS[3] = {1, 4, 8};

} // namespace

int CArmy::GetWheelCrossing(int nSituation, int nQuadrant, const CPt2i& P, const CPt2i& at, CPt2i& Q)
{
    const SCrossingLines* pLines = nullptr;
    for (const SCrossingLines& lines : CROSSING_LINES)
        if (lines.nSituation == nSituation) pLines = &lines;
    if (pLines == nullptr) return WHEEL_NO_RULE;
    for (const SCrossingRule& rule : CROSSING_RULES) {
        if (rule.nQuadrant != nQuadrant || rule.bLowFlank != pLines->bLowFlank) continue;
        const int nAcross = rule.bAcrossX ? at.x : at.y;
        const int nDepth = rule.bAcrossX ? at.y : at.x;
        const int nTargetDepth = rule.bAcrossX ? P.y : P.x;
        const bool bBeyondLine = rule.nSideSign > 0 ? nAcross > pLines->Z : nAcross < pLines->Z;
        const bool bShort = rule.nDepthSign > 0 ? nDepth > nTargetDepth + 250 : nDepth < nTargetDepth - 250;
        if (!bBeyondLine || !bShort) return WHEEL_CLOSE;
        const int nLine = rule.bHigh ? pLines->H : pLines->L;
        Q = rule.bAcrossX ? CPt2i(nLine, P.y) : CPt2i(P.x, nLine);
        return WHEEL_MARCH;
    }
    return WHEEL_NO_RULE;
}

void CArmy::RunFlankWheelPlan()
{
    CDivision* pTarget = FormRootPlanGroups(WHEEL_ROWS, static_cast<int>(std::size(WHEEL_ROWS)));
    const SWheelOrders* pOrders = nullptr;
    for (const SWheelOrders& orders : WHEEL_ORDERS)
        if (orders.nSituation == m_nSituation) pOrders = &orders;
    if (pTarget == nullptr || pOrders == nullptr) {
        ClearRootPlanGroups();
        return;
    }
    const CPt2i P = pTarget->GetPosition();
    const int q = m_Facing.GetCompass4();
    bool bEngaged = false;
    int i = 0;
    for (CDivision* pD : m_RootPlanGroups[0]) {
        const int d = MATH_GetPointDistance(pD->GetPosition(), P);
        CPt2i Q;
        if (m_nSituation == 4) {
            MatchSlotFormation(*pD, FORMATION_CHECK_SLOTS[i < 2 ? i : 2]);
            if (d >= 500) MarchDivisionTo(pD, P);
            else OrderDivisionAgainst(pD, pTarget, GetFreshAttackType(*pD, P, 200));
        } else if (GetWheelCrossing(m_nSituation, q, P, pD->GetPosition(), Q) == WHEEL_MARCH) {
            MarchDivisionTo(pD, Q);
        } else {
            OrderDivisionAgainst(pD, pTarget, GetFreshAttackType(*pD, P, -1));
            bEngaged = true;
        }
        ++i;
    }
    for (int nGroup : pOrders->anSideGroups) {
        for (const SSideAttack& s : SIDE_ATTACKS) {
            if (s.nGroup != nGroup) continue;
            CDivision* pD = m_RootPlanGroups[nGroup].GetAt(s.k);
            if (pD == nullptr) continue;
            if (nGroup == A && s.k >= 2 && bEngaged) {
                OrderDivisionAgainst(pD, pTarget,
                                     pOrders->bClassType ? GetClassAttackType(*pD) : GetFreshAttackType(*pD, P, -1));
                continue;
            }
            const int nOffset = s.k == 1 && nGroup != A ? pOrders->nFirstOffset : -100;
            const CPt2i point = GetSlotPoint(s.nSlot) + GetFacingRelativeOffset(nOffset, nOffset);
            AttackWithDivisionRelativeToEnemy(pD, s.nSideCode, point, s.bLong ? 200 : 100, s.bLong ? 300 : 120, 400,
                                              s.nDir8, s.nOrderType, false);
        }
    }
    ClearRootPlanGroups();
}
