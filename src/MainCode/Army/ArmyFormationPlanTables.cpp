// CArmy: the battle-plan routine's tables: the form of each planned formation, every situation's block (lists in
// walking order, a row per index whose last serves every later division), the range check's reach, the slot place.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/ArmyFormation.h"

namespace {

// A row whose slot is NO_ORDER makes GetFormationPlanStep return false, so a division at that
// index gets no step. As a list's last row it also shuts out every later index.
constexpr int NO_ORDER = -1;
constexpr int STAND = 128;
constexpr int DEFEND = 512;
constexpr int ATTACK = 2;
constexpr int F = CArmy::FORMATION_PLAN_FORCE;
constexpr int C = CArmy::FORMATION_PLAN_CENTRE;
constexpr int L = CArmy::FORMATION_PLAN_LOW;
constexpr int H = CArmy::FORMATION_PLAN_HIGH;

struct SRow {
    int nSlot;
    int nOrderType;
    int nShift;
};

// One list of a block: its rows for indexes 0, 1, ...; the last row serves every later division.
struct SWalk {
    int nList;
    // Must lie between 1 and 4. GetFormationPlanStep falls back to row nRows - 1, so a count of 0
    // would read before the array, and a count above the rows written out would serve zero-filled
    // ones.
    int nRows;
    SRow rows[4];
};

struct SBlock {
    int nSituation;
    int nWalks;
    SWalk walks[4];
};

// Kept apart from the table but copied into it as its last entry. With four rows in the F list,
// indexes 0 to 3 each have their own row and index 6, say, reads the fourth again: slot 8, attack,
// shift -500.
constexpr SBlock BLOCK_1024 = {1024,
                               4,
                               {{F, 4, {{8, ATTACK, -300}, {6, ATTACK, -300}, {4, ATTACK, -300}, {8, ATTACK, -500}}},
                                {H, 3, {{6, STAND, 0}, {10, DEFEND, 0}, {3, DEFEND, 0}}},
                                {L, 3, {{9, STAND, 0}, {5, DEFEND, 0}, {2, DEFEND, 0}}},
                                {C, 3, {{4, STAND, 0}, {1, DEFEND, 0}, {4, DEFEND, 0}}}}};

// Searched by situation, so the order of the blocks is free, but the order of the lists within a
// block is the walking order handed out. In situation 64 the high list sends index 0 to slot 6 and
// index 1 to slot 10, and gives nothing from index 2 on.
constexpr SBlock FULL_BLOCKS[] = {
    {64,
     3,
     {{C, 3, {{8, STAND, 0}, {4, DEFEND, 0}, {5, DEFEND, 0}}},
      {H, 3, {{6, STAND, 0}, {10, DEFEND, 0}, {NO_ORDER, 0, 0}}},
      {L, 2, {{2, STAND, 0}, {9, DEFEND, 0}}}}},
    {128,
     3,
     {{C, 3, {{1, STAND, 0}, {4, DEFEND, 0}, {8, DEFEND, 0}}},
      {L, 2, {{2, STAND, 0}, {9, STAND, 0}}},
      {H, 2, {{3, STAND, 0}, {10, DEFEND, 0}}}}},
    // The centre list never holds more than two divisions here.
    {4,
     3,
     {{H, 2, {{6, STAND, 400}, {10, DEFEND, 200}}},
      {L, 2, {{4, STAND, 400}, {5, STAND, 200}}},
      {C, 3, {{1, STAND, 200}, {3, DEFEND, 200}, {NO_ORDER, 0, 0}}}}},
    {256,
     3,
     {{C, 3, {{1, STAND, 700}, {4, DEFEND, 500}, {5, DEFEND, 300}}},
      {H, 2, {{6, STAND, 0}, {10, DEFEND, 0}}},
      {L, 2, {{2, STAND, 0}, {9, DEFEND, 0}}}}},
    {512,
     3,
     {{C, 3, {{1, STAND, 700}, {1, DEFEND, 500}, {8, DEFEND, 300}}},
      {L, 2, {{4, STAND, 0}, {5, STAND, 0}}},
      {H, 2, {{6, STAND, 0}, {10, DEFEND, 0}}}}},
    BLOCK_1024,
};

// The reduced form's one plan for the five attack situations.
constexpr SBlock SHARED_FLANK_BLOCK = {0,
                                       3,
                                       {{C, 3, {{4, STAND, 0}, {1, DEFEND, 0}, {8, DEFEND, 0}}},
                                        {H, 3, {{6, STAND, 0}, {10, DEFEND, 0}, {3, DEFEND, 0}}},
                                        {L, 3, {{2, STAND, 0}, {9, DEFEND, 0}, {5, DEFEND, 0}}}}};

const SBlock* FindBlock(int nForm, int nSituation)
{
    if (nForm < CArmy::FORMATION_PLAN_FULL || nForm > CArmy::FORMATION_PLAN_REDUCED) return nullptr;
    // Situation 2048 shares the block of 1024. The swap has to come before the reduced form's
    // test, which would otherwise find 2048 among neither the attack situations nor 1024 and
    // return null.
    if (nSituation == 2048) nSituation = 1024;
    if (nForm == CArmy::FORMATION_PLAN_REDUCED && nSituation != 1024) {
        const bool bAttack = nSituation == 4 || nSituation == 64 || nSituation == 128 || nSituation == 256 ||
                             nSituation == 512;
        // The shared block is returned without comparing its nSituation, so the 0 stored there is
        // never matched against anything. The reduced form falls through to the full table for
        // 1024 alone.
        return bAttack ? &SHARED_FLANK_BLOCK : nullptr;
    }
    for (const SBlock& block : FULL_BLOCKS)
        if (block.nSituation == nSituation) return &block;
    return nullptr;
}

} // namespace

int CArmy::GetFormationPlanForm(int nFormationId)
{
    // The two single ids lie inside the range -826 to -801 tested last, so they must be picked out
    // first or they would count as the full form.
    if (nFormationId == -819) return FORMATION_PLAN_REDUCED;
    if (nFormationId == -824) return FORMATION_PLAN_RANGE_CHECK;
    return nFormationId >= -826 && nFormationId <= -801 ? FORMATION_PLAN_FULL : -1;
}

// Writes only as many entries of anLists as it returns; the rest keep what the caller had in them.
// Situation 64 in the full form returns 3 and leaves anLists[3] alone, and an unknown form or
// situation returns 0.
int CArmy::GetFormationPlanWalk(int nForm, int nSituation, int (&anLists)[4])
{
    const SBlock* pBlock = FindBlock(nForm, nSituation);
    if (pBlock == nullptr) return 0;
    for (int i = 0; i < pBlock->nWalks; ++i) anLists[i] = pBlock->walks[i].nList;
    return pBlock->nWalks;
}

// The three outputs are written only when the result is true. False covers an unknown block, a
// negative index, a list the block does not walk and a NO_ORDER row.
bool CArmy::GetFormationPlanStep(int nForm, int nSituation, int nList, int nIndex, int& nSlot, int& nOrderType,
                                 int& nShift)
{
    const SBlock* pBlock = FindBlock(nForm, nSituation);
    if (pBlock == nullptr || nIndex < 0) return false;
    for (int i = 0; i < pBlock->nWalks; ++i) {
        const SWalk& walk = pBlock->walks[i];
        if (walk.nList != nList) continue;
        // Indexes past the end are held at the last row: with three rows, index 1 reads row 1 and
        // index 5 reads row 2.
        const SRow& row = walk.rows[nIndex < walk.nRows ? nIndex : walk.nRows - 1];
        if (row.nSlot == NO_ORDER) return false;
        nSlot = row.nSlot;
        nOrderType = row.nOrderType;
        nShift = row.nShift;
        return true;
    }
    return false;
}

int CArmy::GetFormationPlanReach(int nTemperament, int nClass)
{
    return nTemperament > 2 && nClass == 2 ? 1200 : 800;
}

CPt2i CArmy::GetFormationPlanPoint(int nSlot, int nShift) const
{
    // Without a formation the slot adds nothing, so every slot falls on the army's origin plus its
    // formation shift.
    const CPt2i slot = m_pFormation != nullptr ? m_pFormation->GetSlotOffset(nSlot, m_Facing, 1.0f) : CPt2i(0, 0);
    const CPt2i place = slot + m_ptOrigin + m_ptFormationShift;
    return nShift != 0 ? place + GetFacingRelativeOffset(0, nShift) : place;
}
