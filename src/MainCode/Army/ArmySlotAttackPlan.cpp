// CArmy: the slot attack plan of root formation 7: nine divisions attack from their slots or close on a target.
#include <iterator>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/Division.h"

namespace {

constexpr int DIVISION_ORDER[9] = {1, 4, 8, 2, 5, 9, 3, 6, 10};

// A cell: the target that the division closes on when it was found (0 none), else the attack's order type.
struct SSlotCell {
    int nTarget;
    int nOrderType;
};

constexpr int C = CArmy::SRootPlanRow::TARGET_CENTRE;
constexpr int L = CArmy::SRootPlanRow::TARGET_LOW;
constexpr int H = CArmy::SRootPlanRow::TARGET_HIGH;

// Cells in the order of DIVISION_ORDER; a situation without a row takes the last one.
struct SSlotRow {
    int anSituations[2];
    SSlotCell cells[9];
};

constexpr SSlotRow SLOT_ROWS[] = {
    {{4, 4}, {{C, 2}, {0, 2}, {0, 512}, {C, 2}, {0, 2}, {0, 512}, {C, 2}, {0, 2}, {0, 512}}},
    {{64, 256}, {{L, 2}, {0, 2}, {0, 512}, {L, 2}, {L, 2}, {L, 512}, {0, 2}, {0, 2}, {0, 512}}},
    {{128, 512}, {{0, 2}, {H, 2}, {0, 512}, {0, 512}, {0, 512}, {0, 128}, {H, 2}, {H, 2}, {0, 512}}},
    {{0, 0}, {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}}},
};

const SSlotRow& FindSlotRow(int nSituation)
{
    for (const SSlotRow& row : SLOT_ROWS)
        if (row.anSituations[0] == nSituation || row.anSituations[1] == nSituation) return row;
    return SLOT_ROWS[std::size(SLOT_ROWS) - 1];
}

} // namespace

void CArmy::RunSlotAttackPlan()
{
    const SRootPlanTargets targets = FindRootPlanTargets();
    if (m_nSituation == 1) return;
    if (m_nSituation == 2) {
        AbandonPlan();
        RunMode1AI();
        return;
    }
    const SSlotRow& row = FindSlotRow(m_nSituation);
    const bool bHighFlank = m_nSituation == 128 || m_nSituation == 512;
    for (int i = 0; i < 9; ++i) {
        const int n = DIVISION_ORDER[i];
        CDivision* pDivision = FindPlanDivision(n);
        if (pDivision == nullptr) continue;
        const SSlotCell& cell = row.cells[i];
        const CDivision* pTarget = cell.nTarget == C ? targets.pCentre
                                   : cell.nTarget == L ? targets.pLow
                                   : cell.nTarget == H ? targets.pHigh
                                                       : nullptr;
        if (pTarget != nullptr) {
            OrderDivisionAgainst(pDivision, pTarget, 2);
            continue;
        }
        const bool bShort = n == 1 && bHighFlank;
        AttackWithDivisionRelativeToEnemy(pDivision, 1, GetSlotPoint(n), 1000, bShort ? 1400 : 1600,
                                          bShort ? 1800 : 2200, 0, cell.nOrderType, false);
    }
}
