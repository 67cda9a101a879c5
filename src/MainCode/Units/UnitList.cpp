// CUnitList: maintenance, counts, sums, averages, searches and passes of a list of units.
#include "MainCode/Units/UnitList.h"

#include <algorithm>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

// Keeps a plain sequence of unit pointers and answers questions about it by walking it from front
// to back. List order matters: it settles which of several matching units a search returns and in
// which order the passes act. Entries are dereferenced without a check, so a null must never be
// added. The counts and passes filter on separate unit states, active, alive and routed, and a
// unit that fails one may pass another. Nothing is cached, so each answer reflects the units as
// they are at the call.
void CUnitList::Remove(CUnit* pUnit)
{
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), pUnit), m_Items.end());
}

// Each unit may stand in the list only once when deleting, or it would be deleted twice.
// Destroying the list deletes no unit; only this call does.
void CUnitList::Clear(bool bDeleteUnits)
{
    if (bDeleteUnits)
        for (CUnit* pUnit : m_Items) delete pUnit;
    m_Items.clear();
}

bool CUnitList::Contains(const CUnit* pUnit) const
{
    return std::find(m_Items.begin(), m_Items.end(), pUnit) != m_Items.end();
}

// Filters on the active state, where Count filters on the alive one. A class other than 1 or 2
// leaves out nobody.
int CUnitList::GetCount(bool bFitOnly, bool bActiveOnly, int nClass) const
{
    int nCount = 0;
    for (const CUnit* pUnit : m_Items)
    {
        if ((bFitOnly || bActiveOnly) && !pUnit->m_bActive)
            continue;
        if (bFitOnly && !pUnit->IsFit())
            continue;
        if ((nClass == 1 && pUnit->IsMounted()) || (nClass == 2 && !pUnit->IsMounted()))
            continue;
        ++nCount;
    }
    return nCount;
}

// Relies on the list being in key order already, as the walk stops at the first greater key: 4 put
// into 2, 4, 7 lands before the 7. A unit already present is inserted again.
void CUnitList::InsertByKey(CUnit* pUnit)
{
    auto it = m_Items.begin();
    while (it != m_Items.end() && (*it)->m_nSortKey <= pUnit->m_nSortKey) ++it;
    m_Items.insert(it, pUnit);
}

// Contains sees the units just added, so one that stands twice in the other list comes in once.
// The cost grows with the product of both sizes.
void CUnitList::AddAllUnique(const CUnitList& other)
{
    for (CUnit* pUnit : other)
        if (!Contains(pUnit)) Add(pUnit);
}

int CUnitList::Count(bool bFitOnly, bool bAliveOnly, int nLayer) const
{
    int nCount = 0;
    for (const CUnit* pUnit : m_Items) {
        if (nLayer != -1 && pUnit->GetLayer() != nLayer) continue;
        if ((bFitOnly || bAliveOnly) && !pUnit->m_bAlive) continue;
        if (bFitOnly && (pUnit->m_nRecoverTicks != 0 || pUnit->m_bRouted)) continue;
        ++nCount;
    }
    return nCount;
}

// Only the routed state is tested, so dead units still in the list count too.
int CUnitList::SumAttackValues(bool bSkipLost) const
{
    int nSum = 0;
    for (const CUnit* pUnit : m_Items)
        if (!bSkipLost || !pUnit->m_bRouted) nSum += pUnit->GetAttackValue();
    return nSum;
}

int CUnitList::SumDefenceValues(bool bSkipLost) const
{
    int nSum = 0;
    for (const CUnit* pUnit : m_Items)
        if (!bSkipLost || !pUnit->m_bRouted) nSum += pUnit->GetDefenceValue();
    return nSum;
}

// Gives the mean of a defence-like and an attack-like total, halved once at the end. Missile units
// put in a third and a quarter of their missile attack times skill, each truncated: 60 at skill 1
// gives 20 and 15, together 17 after halving.
int CUnitList::GetStrength(bool bAliveOnly, bool bSkipLost) const
{
    long long nFirst = 0;
    long long nSecond = 0;
    for (const CUnit* pUnit : m_Items) {
        if (bAliveOnly && (!pUnit->m_bAlive || (bSkipLost && pUnit->m_bRouted))) continue;
        if (pUnit->IsMissileType()) {
            nFirst += static_cast<int>(pUnit->m_nMissileAttack * pUnit->m_dSkillFactor / 3);
            nSecond += static_cast<int>(pUnit->m_nMissileAttack * pUnit->m_dSkillFactor * 0.25);
        } else {
            nFirst += pUnit->GetDefenceValue();
            nSecond += pUnit->GetAttackValue();
        }
    }
    return static_cast<int>((nFirst + nSecond) / 2);
}

// The sum is a long long so that large lists do not overflow it, and the mean drops its fraction:
// 10 and 15 give 12. Routed units count neither in the sum nor in the divisor.
template <typename TValue>
int CUnitList::AverageOverKept(TValue value) const
{
    long long nSum = 0;
    int nCount = 0;
    for (const CUnit* pUnit : m_Items)
        if (!pUnit->m_bRouted) {
            nSum += value(*pUnit);
            ++nCount;
        }
    return nCount == 0 ? 0 : static_cast<int>(nSum / nCount);
}

int CUnitList::GetAverageHitPoints() const
{
    return AverageOverKept([](const CUnit& unit) { return unit.m_nHitPoints; });
}

int CUnitList::GetAverageFatigue() const
{
    return AverageOverKept([](const CUnit& unit) { return unit.m_nFatigue; });
}

int CUnitList::GetAverageCombinedMorale() const
{
    return AverageOverKept([](const CUnit& unit) { return unit.GetCombinedMorale(); });
}

// Walks the list itself, because AverageOverKept would truncate the fractions of the factor.
double CUnitList::GetAverageMoraleFactor() const
{
    double dSum = 0.0;
    int nCount = 0;
    for (const CUnit* pUnit : m_Items)
        if (!pUnit->m_bRouted) {
            dSum += pUnit->m_dMoraleFactor;
            ++nCount;
        }
    return nCount == 0 ? 0.0 : dSum / nCount;
}

int CUnitList::CountCoolingDown() const
{
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [](const CUnit* pUnit) {
        return !pUnit->m_bRouted && pUnit->m_nMeleeCooldown > 0;
    }));
}

// Tests the alive state, so units off the field count as well if their position lies inside.
int CUnitList::CountInRect(const CRect& rect) const
{
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [&rect](const CUnit* pUnit) {
        return pUnit->m_bAlive && rect.Contains(pUnit->GetPosition());
    }));
}

// The member pointer picks which index is compared. The first match in list order wins, so an
// alive unit off the field can come before an active one further back unless bOnFieldOnly is set.
static CUnit* UNITLIST_FindBy(const CRecyclingVector<CUnit*>& items, int CUnit::*pIndex, int nIndex, bool bAny,
                              bool bOnFieldOnly)
{
    for (CUnit* pUnit : items) {
        if (pUnit->*pIndex != nIndex) continue;
        if (bAny || pUnit->m_bActive || (pUnit->m_bAlive && !bOnFieldOnly)) return pUnit;
    }
    return nullptr;
}

CUnit* CUnitList::FindByIndex(int nIndex, bool bAny, bool bOnFieldOnly) const
{
    return UNITLIST_FindBy(m_Items, &CUnit::m_nIndex, nIndex, bAny, bOnFieldOnly);
}

CUnit* CUnitList::FindByIndexInBattalion(int nIndex, bool bAny, bool bOnFieldOnly) const
{
    return UNITLIST_FindBy(m_Items, &CUnit::m_nIndexInBattalion, nIndex, bAny, bOnFieldOnly);
}

// Compares squared distances, which spares the root, in long long so that large maps do not
// overflow. The limit itself is still in reach, and each unit accepted narrows the limit for the
// next.
CUnit* CUnitList::FindNearestFreeTarget(const CPt2i& from, int nMaxDistance, int nMaxAttackers, bool bNeedClearLine,
                                        const CRect& area) const
{
    // A rectangle of four zeros stands for no restriction.
    const bool bAnyArea = area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0;
    long long nBest = static_cast<long long>(nMaxDistance) * nMaxDistance;
    CUnit* pBest = nullptr;
    for (CUnit* pUnit : m_Items) {
        if (!pUnit->m_bActive) continue;
        // An allowance of 5 attackers becomes 15 for the army general and 10 for a division
        // commander.
        const int nAllowed = pUnit->IsArmyGeneral() ? 3 * nMaxAttackers
                             : pUnit->IsDivisionCommander() ? 2 * nMaxAttackers : nMaxAttackers;
        if (pUnit->m_FirstAttackers.GetSize() >= nAllowed) continue;
        if (!bAnyArea && !area.Contains(pUnit->GetPosition())) continue;
        const long long nSquared = MATH_SquaredDistance(from, pUnit->GetPosition());
        if (nSquared > nBest) continue;
        // The line test last: it is the dear one, and no draw depends on the order of the tests.
        if (bNeedClearLine && pUnit->m_pBattlefield != nullptr &&
            pUnit->m_pBattlefield->IsLineBlocked(from, pUnit->GetPosition(), pUnit->GetLayer(), true))
            continue;
        nBest = nSquared;
        pBest = pUnit;
    }
    return pBest;
}

// The flags are read in order of priority, so bByTrait overrides the other two. The values are
// only tested for being positive, not compared with each other.
CUnit* CUnitList::FindQualifiedLeader(bool bByTrait, bool bBySkill, bool bByAbilityC) const
{
    CUnit* pResult = nullptr;
    for (CUnit* pUnit : m_Items) {
        if (!pUnit->m_bActive || pUnit->m_bRouted || pUnit->m_nIndex != 0 || pUnit->m_pDivision == nullptr) continue;
        const CPerson* pCommander = pUnit->m_pDivision->m_pCommander;
        if (pCommander == nullptr || pUnit->m_pDivision->GetActiveLeaderUnit() != pUnit) continue;
        const int nValue = bByTrait    ? pCommander->m_nAmbition
                           : bBySkill  ? pCommander->GetUnitTypeSkill(pCommander->m_nUnitType)
                           : bByAbilityC ? pCommander->m_Abilities.m_nAttribute3
                                         : pCommander->m_Abilities.m_nAttribute4;
        // There is no early exit: a later match replaces an earlier one.
        if (nValue > 0) pResult = pUnit;
    }
    return pResult;
}

// The walk holds iterators into the list, so no unit's action may add to or remove from this same
// list.
void CUnitList::ActionAll()
{
    for (CUnit* pUnit : m_Items) pUnit->Action();
}

void CUnitList::ChangeMoraleAll(double dDelta)
{
    for (CUnit* pUnit : m_Items)
        if (pUnit->m_bActive && !pUnit->m_bRouted) pUnit->ChangeMorale(dDelta);
}

// Routed units are updated too, unlike in the morale and hold pair passes.
void CUnitList::UpdateMoraleFactorAll()
{
    for (CUnit* pUnit : m_Items)
        if (pUnit->m_bActive) pUnit->UpdateMoraleFactor();
}

void CUnitList::SetHoldPairAll(int nA, int nB)
{
    for (CUnit* pUnit : m_Items)
        if (pUnit->m_bActive && !pUnit->m_bRouted) pUnit->SetHoldPair(nA, nB);
}

void CUnitList::ClearMarkFlag()
{
    for (CUnit* pUnit : m_Items) pUnit->m_bMarked = false;
}

// Sets the hit points directly, so no blow is resolved and no one gets credit here. The order of
// the test matters: above 99 the draw is skipped and the random stream does not advance, while at
// 0 each unit still uses up a draw though none can die.
void CUnitList::KillWithChance(int nPercent)
{
    for (CUnit* pUnit : m_Items)
        if (nPercent > 99 || nPercent >= MATH_RandInt(1, 100, RAND_STREAM_MAIN)) pUnit->m_nHitPoints = -10;
}
