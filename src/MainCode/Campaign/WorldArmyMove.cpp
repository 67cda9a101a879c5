// CWorldArmy: orders and geography of a world army: destination, route cost, reach, threat, supply
// castle and fortification.
#include <cstdlib>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"

namespace {
// Gives a world army its orders and answers what ground it can reach and who can reach it.
// IsEnemyReaching is the base of both threat queries, and GetPathCost makes threatened steps
// dearer through IsPointThreatened. Orders end in m_ptTarget and m_ptDestination, which are set
// together; SetDestination also ties the army to a castle. Fortify and Unfortify point both back
// at the army's own position, so changing camp state cancels a march.
constexpr int WORLD_ARMY_MOVE_POLICY_DEFENSIVE = 0x2;
} // namespace

// The relation is read from pOther towards this army's nation. A null pOther counts as no match
// and writes 0 to pnOut, but an army without a nation returns before pnOut is touched.
bool CWorldArmy::MatchesRelation(const CNation* pOther, int nMask, int* pnOut) const
{
    const CNation* pClan = GetNation();
    if (!pClan) return false;
    int nBit = 0;
    if (pOther) nBit = CNation::GetRelationFlagOfKind(pOther->GetRelationKind(pClan)) & nMask;
    if (pnOut) *pnOut = nBit;
    return nBit != 0;
}

bool CWorldArmy::IsOnMarkedCell() const
{
    if (m_nKind == KIND_FLEET) return true;
    if (!m_pGrid || !m_pCampaign) return false;
    return m_pCampaign->m_InfluenceMap.IsSeaCell(m_pGrid->WorldToCell(m_Position));
}

bool CWorldArmy::IsWithinReach(const CPt2i& point) const
{
    if (!m_pGrid) return false;
    const int nCell = GetCellIndexIn(*m_pGrid, point);
    int32_t nValue = 0;
    if (nCell < 0 || !m_ReachMap.Lookup(static_cast<uint32_t>(nCell), nValue)) return false;
    // Only the low 14 bits of the stored value are the cost; a value of 16388 gives 4. As the cost
    // is whole, the limits admit up to 6 when fortified and up to 3 otherwise, so 4 is in reach
    // only for a fortified army.
    const int nCost = nValue & 16383;
    return m_bFortified ? nCost < 6.2 : nCost < 3.8;
}

bool CWorldArmy::IsEnemyReaching(const CWorldArmy& other, const CPt2i& point) const
{
    const CNation* pClan = GetNation();
    const CNation* pOtherClan = other.GetNation();
    // Hostility is taken from the other nation's enemy list alone, so the test is one-sided.
    if (&other == this || !pClan || !pOtherClan || !pOtherClan->m_Enemies.Contains(pClan->m_nId)) return false;
    // Both armies must be on the same sort of cell, both marked or both not, before the other
    // army's reach map counts.
    return other.IsOnMarkedCell() == IsOnMarkedCell() && other.IsWithinReach(point);
}

bool CWorldArmy::FindEnemyArmiesReaching(const CPt2i& point, CWorldArmyList& out) const
{
    if (!m_pCampaign) return false;
    for (CWorldArmy* pArmy : m_pCampaign->m_ArmyList)
        if (pArmy && IsEnemyReaching(*pArmy, point)) out.Add(pArmy);
    // The list is not cleared first, so entries the caller left in it also make the result true.
    return !out.empty();
}

bool CWorldArmy::IsPointThreatened(const CPt2i& point) const
{
    if (!m_pCampaign) return false;
    for (const CWorldArmy* pArmy : m_pCampaign->m_ArmyList)
        if (pArmy && IsEnemyReaching(*pArmy, point)) return true;
    return false;
}

// Sums the steps between path points; the first point is only the start and costs nothing. A
// threatened step counts four times, and one outside the area of an own city twice. A step of 3
// that is both becomes 24, and the closing factor of 16/15 makes it 25.6.
double CWorldArmy::GetPathCost() const
{
    if (m_Path.size() <= 1 || !m_pGrid || !m_pCampaign) return 0.0;
    const CNation* pClan = GetNation();
    double dTotal = 0.0;
    auto it = m_Path.begin();
    CPt2i a = m_pGrid->WorldToCell(*it);
    for (++it; it != m_Path.end(); ++it) {
        const CPt2i b = m_pGrid->WorldToCell(*it);
        double dStep = m_pGrid->GetStepCost(a, b);
        if (IsPointThreatened(*it)) dStep *= 4.0;
        const CCastle* pCity = m_pCampaign->m_InfluenceMap.GetCityAtCell(b, false);
        const bool bOwn = pClan && pCity && pCity->GetNationID() == pClan->m_nId;
        dTotal += bOwn ? dStep : dStep * 2;
        a = b;
    }
    return dTotal * 0.06666666666666667 * 16.0;
}

void CWorldArmy::SetDestination(const CPt2i& point, CCastle* pCastle)
{
    if (!pCastle) return;
    m_ptTarget = point;
    m_ptDestination = point;
    m_nTargetCastleId = pCastle->m_nId;
    m_nTargetArmyId = -1;
    const CNation* pClan = GetNation();
    // Only an army of the castle's own clan is listed as coming to it, and only once.
    if (pClan && pCastle->m_pNation == pClan) {
        if (!pCastle->m_ArmiesC.Contains(this)) pCastle->m_ArmiesC.AddFront(this);
        return;
    }
    // An enemy army is listed at the castle only if its move cost from where it stands now is at
    // most 600. This is tested when the order is given, not later on the march.
    if (pClan && pCastle->m_pNation && pCastle->m_pNation->IsAtWarWith(pClan) && !pCastle->m_ArmiesB.Contains(this) &&
        CCastle::GetMoveCostToPoint(pCastle, m_Position) <= 600)
        pCastle->m_ArmiesB.AddFront(this);
}

bool CWorldArmy::MarchToCastle(CCastle* pCastle)
{
    // Unfortify returns true when it has just broken camp, so a fortified army uses up this call
    // and gets no destination. A second call starts the march.
    if (Unfortify()) return false;
    if (!pCastle) return false;
    SetDestination(pCastle->GetPosition(), pCastle);
    return true;
}

bool CWorldArmy::GoHome()
{
    return MarchToCastle(m_pBaseCastle);
}

bool CWorldArmy::FindSupplyCastle(int nRange)
{
    const CNation* pClan = GetNation();
    if (!m_pCampaign || !pClan) return false;
    CCastleList candidates;
    m_pCampaign->m_CastleList.CollectWithinTravelCost(candidates, m_Position, nRange * 300, pClan, 48);
    // Each list is a wider fallback for the one before it: defensive with over 500 food, defensive
    // with over 200, then any with over 200. Distance decides only within a list, so a far
    // defensive castle with 600 food beats a near one with 300.
    CCastleList preferred[3];
    for (CCastle* pCastle : candidates) {
        if (CArmyDecisionScope::GetThreatRatio(*pCastle, 2) < 2.5) continue;
        const int nFood = pCastle->m_Resource.m_nFoodInventory;
        const bool bDefensive = (pCastle->m_nPolicyFlags & WORLD_ARMY_MOVE_POLICY_DEFENSIVE) != 0;
        if (bDefensive && nFood > 500) preferred[0].Add(pCastle);
        if (bDefensive && nFood > 200) preferred[1].Add(pCastle);
        if (nFood > 200) preferred[2].Add(pCastle);
    }
    for (const CCastleList& list : preferred) {
        const CCastle* pChosen = list.FindNearestByTravelCost(m_Position);
        if (!pChosen) continue;
        // Only the two points are set; unlike SetDestination, this leaves the target castle id and
        // the castle's army lists alone.
        m_ptTarget = m_ptDestination = pChosen->GetPosition();
        return true;
    }
    return false;
}

void CWorldArmy::TickFortifyCountdown()
{
    if (m_nFortifyCountdown > 0) --m_nFortifyCountdown;
    // Reaching zero fills the progress in the same call, which is what lets the next Fortify
    // succeed.
    if (m_nFortifyCountdown == 0) m_dFortifyProgress = m_dFortifyTime;
}

bool CWorldArmy::Fortify()
{
    if (IsOnMarkedCell()) return false;
    // The army halts even when the progress test below then refuses the camp.
    m_ptDestination = m_ptTarget = m_Position;
    if (m_dFortifyProgress < m_dFortifyTime) return false;
    m_dFortifyProgress = 0.0;
    m_bFortified = 1;
    return true;
}

bool CWorldArmy::Unfortify()
{
    if (!m_bFortified || IsOnMarkedCell()) return false;
    // Progress starts again from zero, so a new camp has to be earned anew.
    m_dFortifyProgress = 0.0;
    m_bFortified = 0;
    m_ptDestination = m_ptTarget = m_Position;
    return true;
}
