#include "MainCode/Campaign/SoldierBuying.h"

#include <algorithm>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

namespace {

// The unit types a castle of the kind fields (CCastle::CanFieldTroopType without a castle, whose
// construction would draw on the random streams; a kind has no port, so no ships).
bool KindFieldsType(int nKind, int nUnitType)
{
    switch (nKind) {
    case 1:
    case 4:
    case 7: return nUnitType == 0 || nUnitType == 1 || nUnitType == 2 || nUnitType == 4;
    case 2:
    case 5: return nUnitType == 0 || nUnitType == 1 || nUnitType == 2 || nUnitType == 4 || nUnitType == 6;
    case 3:
    case 6:
    case 8:
    case 9: return nUnitType >= 0 && nUnitType <= 4;
    default: return false;
    }
}

} // namespace

void CASTLE_BuySoldiersForPersons(const CPersonList& persons, int& nMoney, int nCapPercent, int nPriceKind)
{
    std::vector<CPerson*> buyers;
    std::vector<int> room;
    for (CPerson* pPerson : persons) {
        if (!pPerson || !KindFieldsType(nPriceKind, pPerson->m_nUnitType)) continue;
        const int nMax = CCastle::GetMaxDivisionSize(pPerson->m_nUnitType);
        const int nCap = std::max(nMax * std::clamp(nCapPercent, 0, 100) / 100, 1);
        buyers.push_back(pPerson);
        room.push_back(std::clamp(nMax - pPerson->GetSoldierCount(), 0, nCap));
    }
    if (buyers.empty()) return;
    const int nShare = nMoney / static_cast<int>(buyers.size());
    for (int nPass = 0; nPass < 2; ++nPass)
        for (size_t i = 0; i < buyers.size(); ++i) {
            const int nCost = CCastle::GetTroopUnitCost(buyers[i]->m_nUnitType, nPriceKind);
            const int nBudget = nPass == 0 ? std::min(nShare, nMoney) : nMoney;
            const int nCount = nCost <= 0 ? room[i] : std::min(room[i], nBudget / nCost);
            if (nCount <= 0) continue;
            buyers[i]->SetSoldierCount(buyers[i]->GetSoldierCount() + nCount);
            room[i] -= nCount;
            nMoney -= nCount * nCost;
        }
}
