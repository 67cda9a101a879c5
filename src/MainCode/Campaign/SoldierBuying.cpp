/*
 * Shares a sum of money among the persons whose unit type the price kind fields. It first works
 * out each buyer's room, then runs two passes: one within equal shares, one with whatever is left,
 * where earlier persons in the list come first. The caller's money goes down with each purchase.
 */
#include "MainCode/Campaign/SoldierBuying.h"

#include <algorithm>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

void CASTLE_BuySoldiersForPersons(const CPersonList& persons, int& nMoney, int nCapPercent, int nPriceKind)
{
    std::vector<CPerson*> buyers;
    std::vector<int> room;
    for (CPerson* pPerson : persons) {
        if (!pPerson || !CCastle::KindFieldsTroopType(nPriceKind, pPerson->m_nUnitType)) continue;
        const int nMax = CCastle::GetMaxDivisionSize(pPerson->m_nUnitType);
        // At 1 percent a maximum of 500 gives 5, while a maximum of 50 gives 0, which is raised to
        // 1.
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
            // A cost of 0 or less fills the room without dividing by it.
            const int nCount = nCost <= 0 ? room[i] : std::min(room[i], nBudget / nCost);
            if (nCount <= 0) continue;
            buyers[i]->SetSoldierCount(buyers[i]->GetSoldierCount() + nCount);
            room[i] -= nCount;
            nMoney -= nCount * nCost;
        }
}
