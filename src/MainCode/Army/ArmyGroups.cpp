// CArmy: the split of a plan's divisions into the low-flank, centre and high-flank attack groups and a rest, by the
// pick sequence of the army's situation.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"

namespace {

// A pick names the enemy whose group takes the division nearest to it.
enum EPick : char { PICK_LOW = 'L', PICK_CENTRE = 'C', PICK_HIGH = 'H' };

struct SPickSequence {
    int nSituation;
    const char* pszPicks;
};

constexpr SPickSequence PICK_SEQUENCES[] = {
    {4, "HLHLHLCHLHLHLC"}, {64, "CHLCHCHCHCLH"},     {128, "CLHCLCLCHCHL"},     {256, "CHCCHLCHLCHLL"},
    {512, "CLCCLHCLHCLHH"}, {1024, "CHLCHLCHLCHLCHL"}, {2048, "CHLCHLCHLCHLCHL"},
};

// Any other situation picks nothing.
const char* FindPicks(int nSituation)
{
    for (const SPickSequence& sequence : PICK_SEQUENCES)
        if (sequence.nSituation == nSituation) return sequence.pszPicks;
    return "";
}

// The copy of the divisions being shared out; kept so that it allocates nothing once warm.
CDivList& RemainingScratch()
{
    static CDivList list;
    return list;
}

void SortAcrossFront(const COrientation& facing, CDivList& list)
{
    if (facing.IsSameDirection(COrientation(4, 1))) list.SortByX(false);
    else if (facing.IsSameDirection(COrientation(4, 3))) list.SortByX(true);
    else if (facing.IsSameDirection(COrientation(4, 2))) list.SortByY(false);
    else if (facing.IsSameDirection(COrientation(4, 0))) list.SortByY(true);
}

} // namespace

void CArmy::AssignTargetsBySituation(const CDivList& divisions, CDivList& lowGroup, CDivList& centreGroup,
                                     CDivList& highGroup, CDivList& rest, const CRect& limit) const
{
    CDivList& remaining = RemainingScratch();
    remaining.Clear();
    remaining.AppendAll(divisions);
    CDivision* pCentre = FindEnemyInCentreZone(true, limit);
    CDivision* pLow = FindEnemyInLowFlankZone(true, limit);
    CDivision* pHigh = FindEnemyInHighFlankZone(true, limit);
    for (const char* p = FindPicks(m_nSituation); *p != '\0'; ++p) {
        CDivision* pEnemy = *p == PICK_CENTRE ? pCentre : *p == PICK_LOW ? pLow : pHigh;
        if (pEnemy == nullptr) continue;
        CDivision* pTaken = remaining.FindClosestInArcFrom(*pEnemy, true, true, 10000, -1, 360);
        if (pTaken == nullptr) continue;
        (*p == PICK_CENTRE ? centreGroup : *p == PICK_LOW ? lowGroup : highGroup).Add(pTaken);
        remaining.Remove(pTaken);
    }
    rest.AppendAll(remaining);
    remaining.Clear();
    for (CDivList* pGroup : {&lowGroup, &centreGroup, &highGroup, &rest}) SortAcrossFront(m_Facing, *pGroup);
}
