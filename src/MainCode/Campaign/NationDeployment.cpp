// CNation: the last step of the computer turn (the armies' roles, their own decisions, the castles'
// orders) and the clan's queries about armies.
#include <cstdlib>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {
// Gives the clan's armies a role for the turn, lets the automatic ones decide, and then updates
// the home armies of the castles. Roles are stored in m_nAIFlags and must be set before DecideTurn
// runs, which is why AI_CommandArmies assigns them first. A cautious or missing person in charge
// gives one role to all armies that may be changed, while a bolder one fills quotas outward from
// the capital. The queries at the end only read the armies and castles.
constexpr int ROLE_CAPITAL_GUARD = 0x1;
constexpr int ROLE_FRONT_LINE_GUARD = 0x2;
constexpr int ROLE_FIELD_ARMY = 0x4;
// Includes the three role bits, so an army given a role last turn can be collected and given
// another one this turn.
constexpr int POOL_FLAGS = 0xc00f;
// Armies with this bit are left out of both ways of assigning roles and keep their flags.
constexpr int KEEPS_ITS_WORD = 0x10000;
constexpr int POLICY_FEW_GUARDS_A = 0x10;
constexpr int POLICY_FEW_GUARDS_B = 0x100;
constexpr int POLICY_GUARD_FRONT = 0x2000;
constexpr int CAUTIOUS_TRAIT_LIMIT = 35;

struct SQuota {
    int nCapital;
    int nFrontLine;
};

// The first number is the guards for the capital, the second those for the front line. Either
// few-guards bit alone saves one capital guard; both together also drop the front line guards.
SQuota GetRoleQuota(int nPolicyFlags)
{
    const bool a = (nPolicyFlags & POLICY_FEW_GUARDS_A) != 0;
    const bool b = (nPolicyFlags & POLICY_FEW_GUARDS_B) != 0;
    if (a && b) return {1, 0};
    if (a || b) return {1, 2};
    return {2, 2};
}

// Both axes must lie within the range, so the test does not depend on the direction.
bool IsWithinBox(const CPt2i& a, const CPt2i& b, int nRange)
{
    // The coordinates are widened before subtracting, so two far apart positions cannot overflow
    // an int.
    const long long dx = std::llabs(static_cast<long long>(a.x) - b.x);
    const long long dy = std::llabs(static_cast<long long>(a.y) - b.y);
    return dx <= nRange && dy <= nRange;
}
} // namespace

void CNation::AI_DeployArmies(CCampaignData& campaign)
{
    LOG_Write(25, "Entering CNation::AI_DeployArmies():\n");
    // One scope for the clan's armies and its castles' home armies: a home army disbanded drops what it
    // found.
    const CArmyDecisionScope scope(campaign);
    AI_CommandArmies();
    // The loop runs over a copy because updating home armies may change m_Castles. Contains is
    // asked before the pointer is used, so a castle dropped from the list meanwhile is passed
    // over.
    for (CCastle* pCastle : CCastleList(m_Castles))
        if (pCastle && m_Castles.Contains(pCastle)) pCastle->UpdateHomeArmies();
    LOG_Write(25, "Leaving CNation::AI_DeployArmies()\n");
}

void CNation::AI_CommandArmies()
{
    AI_AssignArmyRoles();
    if (!m_pCampaign) return;
    const CArmyDecisionScope scope(*m_pCampaign);
    // A copy again, since an army's decision may remove armies from m_ArmyList; the membership
    // test has to come before m_bAutomatic is read.
    for (CWorldArmy* pArmy : CWorldArmyList(m_ArmyList))
        if (pArmy && m_ArmyList.Contains(pArmy) && pArmy->m_bAutomatic) pArmy->DecideTurn();
}

void CNation::AI_AssignArmyRoles()
{
    if (m_ArmyList.empty()) return;
    const CPerson* pInCharge = GetPersonInCharge(true);
    // Nobody in charge counts as cautious. This branch needs no capital and assigns the role to
    // armies of any kind, not just land armies.
    if (!pInCharge || pInCharge->m_nTrait5 <= CAUTIOUS_TRAIT_LIMIT) {
        const bool bGuard = m_Enemies.empty() || (m_nPolicyFlags & POLICY_GUARD_FRONT);
        for (CWorldArmy* pArmy : m_ArmyList)
            if (pArmy && !(pArmy->m_nAIFlags & KEEPS_ITS_WORD))
                pArmy->m_nAIFlags = bGuard ? ROLE_FRONT_LINE_GUARD : ROLE_FIELD_ARMY;
        return;
    }
    const CCastle* pCapital = GetCapital();
    CWorldArmyList collected;
    m_ArmyList.CollectByAIFlags(collected, POOL_FLAGS, CWorldArmy::KIND_LAND);
    CWorldArmyList pool;
    for (CWorldArmy* pArmy : collected)
        if (!(pArmy->m_nAIFlags & KEEPS_ITS_WORD)) pool.Add(pArmy);
    // Without a capital there is no point to measure from, so the roles of the previous turn stay
    // in place.
    if (!pCapital || pool.empty()) return;
    // Every turn the quotas are filled anew, so the guards are always the armies nearest the capital.
    const SQuota quota = GetRoleQuota(m_nPolicyFlags);
    // The order of the steps is the priority. With quota {2, 2} and five armies, the nearest two
    // guard the capital, the next two the front line and the fifth becomes a field army; with
    // three armies the front line gets just one.
    const struct {
        int nRole;
        int nWanted;
    } steps[] = {{ROLE_CAPITAL_GUARD, quota.nCapital}, {ROLE_FRONT_LINE_GUARD, quota.nFrontLine},
                 {ROLE_FIELD_ARMY, static_cast<int>(pool.size())}};
    for (const auto& step : steps) {
        for (int n = 0; n < step.nWanted; ++n) {
            CWorldArmy* pNearest = pool.FindNearestArmy(pCapital->GetPosition(), 0x20, this, CWorldArmy::KIND_LAND);
            if (!pNearest) {
                if (step.nRole == ROLE_FIELD_ARMY) return;
                break;
            }
            pNearest->m_nAIFlags = step.nRole;
            // Taking the army out of the pool makes the next search find the next nearest one
            // instead of this one again.
            pool.Remove(pNearest);
            if (pool.empty()) return;
        }
    }
}

// The flags choose alternative tests and the first hit answers true. The territory test looks at
// whose city holds the cell and ignores nRange. With no flag set the answer is false.
bool CNation::IsArmyWithinReach(const CWorldArmy* pArmy, int nRange, bool bCastles, bool bTerritory,
                                 bool bArmies) const
{
    if (!pArmy) return false;
    const CPt2i position = pArmy->GetPosition();
    if (bTerritory && m_pCampaign) {
        const CPt2i cell = m_pCampaign->m_LandPathMap.WorldToCell(position);
        const CCastle* pCity = m_pCampaign->m_InfluenceMap.GetCityAtCell(cell, false);
        if (pCity && pCity->GetNationID() == m_nId) return true;
    }
    if (bCastles)
        for (const CCastle* pCastle : m_Castles)
            if (pCastle && IsWithinBox(pCastle->GetPosition(), position, nRange)) return true;
    if (!bArmies) return false;
    for (const CWorldArmy* pOther : m_ArmyList)
        if (pOther && IsWithinBox(pOther->GetPosition(), position, nRange)) return true;
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        for (const CWorldArmy* pOther : pCastle->m_ArmiesHome)
            if (pOther && IsWithinBox(pOther->GetPosition(), position, nRange)) return true;
    }
    return false;
}

int CNation::CountArmiesPursuing(const CWorldArmy* pArmy) const
{
    // Id -1 is "no target": an army without an id is pursued by nobody.
    if (!pArmy || pArmy->m_nId < 0) return 0;
    int nCount = 0;
    for (const CCastle* pCastle : m_Castles) {
        if (!pCastle) continue;
        for (const CWorldArmy* pOther : pCastle->m_ArmiesHome)
            if (pOther && pOther->m_nTargetArmyId == pArmy->m_nId) ++nCount;
    }
    return nCount;
}

// Goes through the campaign's whole army list and picks by nation id, and does not rely on
// m_ArmyList. The sum is clamped instead of being left to overflow.
int CNation::GetTroopsInArmies() const
{
    if (!m_pCampaign) return 0;
    int nTotal = 0;
    for (const CWorldArmy* pArmy : m_pCampaign->m_ArmyList)
        if (pArmy && pArmy->GetNationID() == m_nId) nTotal = CAMPAIGN_AddClamped(nTotal, pArmy->GetTroopCount(-1));
    return nTotal;
}

CWorldArmy* CNation::FindArmyOfPerson(int nPersonId) const
{
    return m_ArmyList.FindByPerson(nPersonId);
}
